// Vosket: command line, back-end choice, the run.
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program name, which RunGame receives separately.
    std::vector<std::string> args(argv + 1, argv + argc);
    Framework::ParseResult parsed = Framework::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "vosket: " << parsed.error << "\n";
        // A parse error wins over a help request and exits with 2, its message on stderr so stdout
        // stays clear.
        return 2;
    }
    if (parsed.options.help) {
        std::cout << Framework::UsageText();
        return 0;
    }
    return Framework::RunGame(parsed.options, argv[0]);
}
