// Anchor source so that archive-only targets have something to compile.
