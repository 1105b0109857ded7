// Renders the frames of the studio logo movie.
//
//   vosket-logo-frames --font FILE               raw RGB24 frames on stdout
//   vosket-logo-frames --font FILE --ppm DIR     frame_0000.ppm ... in DIR
//   vosket-logo-frames --font FILE --frame N --ppm DIR   one frame only
//   vosket-logo-frames --info                    "WIDTH HEIGHT FPS FRAMES"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "lettering.hpp"
#include "render.hpp"

namespace {

constexpr const char* kWord = "GLOWMARROW";

// The defaults carry meaning: onlyFrame -1 renders the whole movie, and threads 0 lets main choose
// the count from the hardware.
struct Options {
    std::string font;
    std::string ppmDir;
    int onlyFrame = -1;
    unsigned threads = 0;
    bool info = false;
};

void usage() {
    std::cerr << "usage: vosket-logo-frames --font FILE [--ppm DIR] [--frame N] [--threads N]\n"
                 "       vosket-logo-frames --info\n";
}

// The whole text must be a number. "12x" is refused because stoi stops after two characters, and
// text without digits or beyond the int range throws and is refused too.
bool parseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Reports the first bad argument on stderr and stops, and main then prints the usage. A repeated
// option overwrites the earlier value.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also steps the outer loop past it.
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "logo-frames: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--font") {
            if (!next(o.font)) return false;
        } else if (arg == "--ppm") {
            if (!next(o.ppmDir)) return false;
        } else if (arg == "--frame" || arg == "--threads") {
            int n = 0;
            if (!next(value) || !parseInt(value, n) || n < 0) {
                std::cerr << "logo-frames: " << arg << " wants a number >= 0, got '" << value << "'\n";
                return false;
            }
            if (arg == "--frame") o.onlyFrame = n;
            else o.threads = static_cast<unsigned>(n);
        } else if (arg == "--info") {
            o.info = true;
        } else {
            std::cerr << "logo-frames: unknown argument '" << arg << "'\n";
            return false;
        }
    }
    return true;
}

// Writes a binary PPM: a short text header, then the raw RGB bytes. A failed open leaves the
// stream in its failed state, so the one check at the end covers opening and writing.
bool writePpm(const std::filesystem::path& path, const logo::MovieFormat& f,
              const std::vector<std::uint8_t>& rgb) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << f.width << ' ' << f.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        usage();
        return 2;
    }
    const logo::MovieFormat format;
    // Answered before the font check, so --info works without a font.
    if (opt.info) {
        std::cout << format.width << ' ' << format.height << ' ' << format.fps << ' ' << format.frames << '\n';
        return 0;
    }
    if (opt.font.empty()) {
        std::cerr << "logo-frames: no font given\n";
        usage();
        return 2;
    }
    // Valid frames run from 0 to frames - 1, and the default of -1 passes as well.
    if (opt.onlyFrame >= format.frames) {
        std::cerr << "logo-frames: frame " << opt.onlyFrame << " is past the last frame ("
                  << format.frames - 1 << ")\n";
        return 2;
    }
    if (opt.onlyFrame >= 0 && opt.ppmDir.empty()) {
        std::cerr << "logo-frames: --frame needs --ppm DIR\n";
        return 2;
    }

    logo::Lettering lettering;
    std::string error;
    // The word sits 150 pixels below the middle to leave room for the flame, which the renderer
    // places above the capitals.
    const int centreY = format.height / 2 + 150;
    if (!logo::buildLettering(opt.font, kWord, format.width / 2, centreY, 820, 0.07f, lettering, error)) {
        std::cerr << "logo-frames: " << error << '\n';
        return 1;
    }

    unsigned threads = opt.threads;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    if (threads == 0) threads = std::max(1U, std::thread::hardware_concurrency());
    // The lettering is moved into the renderer and must not be used here afterwards.
    logo::LogoRenderer renderer(format, std::move(lettering), threads);

    if (!opt.ppmDir.empty()) {
        std::error_code ec;
        // A directory that already exists is not an error.
        std::filesystem::create_directories(opt.ppmDir, ec);
        if (ec) {
            std::cerr << "logo-frames: cannot create '" << opt.ppmDir << "': " << ec.message() << '\n';
            return 1;
        }
    }

    // One buffer serves all frames; the renderer sizes it on the first and overwrites it on the
    // rest.
    std::vector<std::uint8_t> rgb;
    const int first = opt.onlyFrame >= 0 ? opt.onlyFrame : 0;
    // The range is half open, so --frame 12 runs from 12 to 13 and renders just that frame.
    const int last = opt.onlyFrame >= 0 ? opt.onlyFrame + 1 : format.frames;
    for (int frame = first; frame < last; ++frame) {
        renderer.render(frame, rgb);
        if (opt.ppmDir.empty()) {
            // Only pixel data may go to stdout, because a reader finds the frames by byte count
            // alone. That is why messages go to stderr.
            if (std::fwrite(rgb.data(), 1, rgb.size(), stdout) != rgb.size()) {
                std::cerr << "logo-frames: writing frame " << frame << " to stdout failed\n";
                return 1;
            }
        } else {
            char name[32];
            // Zero padding makes the names sort in frame order: frame 7 becomes frame_0007.ppm.
            std::snprintf(name, sizeof name, "frame_%04d.ppm", frame);
            const auto path = std::filesystem::path(opt.ppmDir) / name;
            if (!writePpm(path, format, rgb)) {
                std::cerr << "logo-frames: cannot write '" << path.string() << "'\n";
                return 1;
            }
        }
    }
    std::fflush(stdout);
    return 0;
}
