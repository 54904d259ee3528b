// The help text in two more forms: a man page and a bash completion script.

#include "host/cli/CommandLine.h"

namespace {

// A line of help as roff text: backslashes and a leading control character made literal.
std::string RoffLine(const std::string& line) {
    // \& before a leading . or ' keeps roff from reading the line as a request; backslashes become
    // \e and hyphens \- so both print literally.
    std::string out = line.empty() || (line[0] != '.' && line[0] != '\'') ? "" : "\\&";
    for (const char c : line) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out + "\n";
}

// "Test options (each ...):" -> "TEST OPTIONS".
std::string SectionName(const std::string& line) {
    // Cuts at the first ( or :, trims trailing blanks and upper-cases: "Exit codes:" gives "EXIT
    // CODES".
    std::string name = line.substr(0, line.find_first_of("(:"));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string upper;
    for (const char c : name) upper += c == '-' ? std::string("\\-") : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return upper;
}

}  // namespace

// Walks HelpText() line by line. The first line becomes NAME, each unindented line ending in ':'
// starts a no-fill section, and lines inside a section go through RoffLine; lines between NAME and
// the first section are dropped.
std::string ManPage() {
    const std::string help = HelpText();
    std::string page = std::string(".TH NPAR 1 \"\" \"npar ") + NPAR_VERSION + "\" \"User Commands\"\n";
    std::size_t start = 0;
    bool inSection = false;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? help.size() : end + 1;
        // The page text is searched, so only the first help line takes this branch. The intro
        // "npar: nonparametric ..." gives NAME the text after "npar: ".
        if (page.find(".SH NAME") == std::string::npos) {
            page += ".SH NAME\nnpar \\- " + RoffLine(line.substr(line.find(':') + 2));
            continue;
        }
        if (!line.empty() && line[0] != ' ' && line.back() == ':') {
            // Each new section closes the previous no-fill block with .fi; the last one is closed
            // after the loop.
            page += (inSection ? ".fi\n" : "") + std::string(".SH ") + SectionName(line) + "\n";
            // A heading with a bracketed note keeps that note as its section's first line: "Test
            // options (one that ...):" gives section TEST OPTIONS and the line "(one that ...):".
            if (line.find('(') != std::string::npos) page += RoffLine(line.substr(line.find('(')));
            page += ".nf\n";
            inSection = true;
        } else if (inSection) {
            page += RoffLine(line);
        }
    }
    return page + (inSection ? ".fi\n" : "");
}

std::string BashCompletion() {
    std::string options;
    // The option list comes from OptionNames, so new run and test options are completed without
    // editing the script; the first-word and value lists below are fixed text.
    for (const std::string& name : OptionNames()) options += (options.empty() ? "" : " ") + name;
    return "# bash completion for npar\n"
           "_npar() {\n"
           "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        COMPREPLY=($(compgen -W \"run plan info help --help --version\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    case \"$prev\" in\n"
           "        help) COMPREPLY=($(compgen -W \"run plan info\" -- \"$cur\")); return ;;\n"
           "        --data|--params|--model|--library) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
           "        --out) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "        --delimiter) COMPREPLY=($(compgen -W \"auto , ; tab\" -- \"$cur\")); return ;;\n"
           "        --decimal) COMPREPLY=($(compgen -W \". ,\" -- \"$cur\")); return ;;\n"
           "        --comparisons) COMPREPLY=($(compgen -W \"none pairwise stepwise\" -- \"$cur\")); return ;;\n"
           "        --order) COMPREPLY=($(compgen -W \"increasing decreasing\" -- \"$cur\")); return ;;\n"
           "        --missing) COMPREPLY=($(compgen -W \"listwise analysis\" -- \"$cur\")); return ;;\n"
           "        --user-missing) COMPREPLY=($(compgen -W \"exclude include\" -- \"$cur\")); return ;;\n"
           "    esac\n"
           "    if [[ \"$cur\" == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"" + options + "\" -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o default -F _npar npar\n";
}
