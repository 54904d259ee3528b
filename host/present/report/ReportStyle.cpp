#include "host/present/report/ReportStyle.h"

// Series colours are the Okabe-Ito palette, told apart with the common kinds of colour blindness;
// curves also differ by dash, so a grey print keeps them apart.
const char* const kReportStyle = R"(
body { font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; color: #1a1a1a; margin: 0 auto; max-width: 960px; padding: 1.5em; }
h1 { font-size: 1.6em; margin: 0 0 .3em; } h2 { font-size: 1.25em; margin: 1.6em 0 .4em; border-bottom: 1px solid #ccc; padding-bottom: .2em; }
dl.run { display: grid; grid-template-columns: max-content 1fr; gap: .15em 1em; margin: 0 0 1em; }
dl.run dt { font-weight: 600; } dl.run dd { margin: 0; overflow-wrap: anywhere; }
table { border-collapse: collapse; margin: .5em 0 1em; width: 100%; }
table.stats { width: auto; min-width: 50%; }
th, td { border-bottom: 1px solid #ddd; padding: .3em .5em; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
th { background: #f3f3f3; } td.sig { white-space: nowrap; font-variant-numeric: tabular-nums; } td.sig small { white-space: normal; color: #444; }
td.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.decision { font-weight: 600; } .reject { color: #a63603; } .retain { color: #08519c; } .none, .failed { color: #555; }
section.test { page-break-inside: avoid; break-inside: avoid; }
figure { margin: .5em 0 1em; } figcaption { font-size: .9em; color: #444; }
svg.chart { width: 100%; height: auto; max-width: 720px; display: block; background: #fff; }
svg text { font: 11px system-ui, sans-serif; fill: #222; }
svg .chart-title { font-size: 13px; font-weight: 600; } svg .axis-title { font-size: 12px; }
svg .axis, svg .tick { stroke: #333; stroke-width: 1; } svg .grid { stroke: #e4e4e4; stroke-width: 1; }
svg .bar, svg .box, svg .swatch { stroke: #333; stroke-width: .5; }
svg .s0 { fill: #0072B2; stroke: #0072B2; } svg .s1 { fill: #E69F00; stroke: #E69F00; } svg .s2 { fill: #009E73; stroke: #009E73; }
svg .s3 { fill: #CC79A7; stroke: #CC79A7; } svg .s4 { fill: #56B4E9; stroke: #56B4E9; } svg .s5 { fill: #D55E00; stroke: #D55E00; }
svg .s6 { fill: #F0E442; stroke: #F0E442; } svg .s7 { fill: #000000; stroke: #000000; }
svg .box { fill-opacity: .35; } svg .whisker, svg .median { stroke: #222; stroke-width: 1.5; } svg .median { stroke-width: 2.5; }
svg .outlier { fill: none; stroke: #D55E00; stroke-width: 1.5; }
svg .curve { fill: none; stroke-width: 2; } svg .curve.s1 { stroke-dasharray: 6 3; }
svg .mark { stroke: #D55E00; stroke-width: 3; } svg .mark-label { fill: #D55E00; font-weight: 600; }
svg .reference { stroke-width: 2; } svg .reference.r0 { stroke: #D55E00; } svg .reference.r1 { stroke: #000; stroke-dasharray: 5 3; }
svg .reference-label.r0 { fill: #D55E00; } svg .reference-label.r1 { fill: #000; }
svg .interval { stroke-width: 2.5; fill: none; } svg .estimate { stroke: #222; stroke-width: 1; }
svg .cell { stroke: #fff; stroke-width: 1; } svg .shade0 { fill: #eff3ff; } svg .shade1 { fill: #bdd7e7; } svg .shade2 { fill: #6baed6; }
svg .shade3 { fill: #3182bd; } svg .shade4 { fill: #08519c; } svg .cell-label { font-size: 12px; } svg .cell-label.dark { fill: #fff; }
ul.notes li { margin: .2em 0; } p.no-chart { color: #555; font-style: italic; }
@media print { body { max-width: none; padding: 0; font-size: 11pt; } a { color: inherit; text-decoration: none; } h2 { break-after: avoid; } }
)";
