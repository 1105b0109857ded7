// vosket-svgcheck: rasterises the game's SVG art through SDL2_image, the
// same loader the game uses, so what it writes is what a player will see.
//
//   vosket-svgcheck check <file.svg|dir>...
//       Loads every SVG at its natural size. Fails (exit 1) on a file that
//       does not load or rasterises fully transparent.
//   vosket-svgcheck render <in.svg> <out.png> [width [height]]
//       Writes one PNG, at the natural size or the size given.
//   vosket-svgcheck sheet <out.png> [--bg grey|night|checker] [--cell N]
//                         [--cols N] <file.svg|dir>...
//       Contact sheet: each image fitted into a labelled cell.
//   vosket-svgcheck compose <layout.txt> <out.png>
//       Composites images onto one canvas. Layout lines:
//         canvas W H [#rrggbb]
//         img PATH X Y W H [alpha=A] [blend=add|blend] [flip=h] [tint=rrggbb]
//       X, Y are the top-left corner in canvas pixels; a line starting
//       with '#' is a comment.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// SDL surfaces must be released with SDL_FreeSurface, not delete, so this deleter lets a
// unique_ptr own them and free them on every early return.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of raw: a surface already in ARGB8888 is handed back as it is, and any other is
// converted and the original freed when `in` goes out of scope. Null passes through, so a failed
// load reaches the caller as an empty Surface. Measure and FlipHorizontal read pixels as 32-bit
// words and depend on this conversion.
Surface ToArgb(SDL_Surface* raw) {
    if (!raw) return nullptr;
    Surface in(raw);
    if (in->format->format == SDL_PIXELFORMAT_ARGB8888) return in;
    return Surface(SDL_ConvertSurfaceFormat(in.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// SDL zeroes the new pixels, so a canvas starts as fully transparent black until something is
// filled or blitted onto it.
Surface NewCanvas(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Loads an SVG; width/height 0 means the size written in the file.
Surface LoadSvg(const std::string& path, int width = 0, int height = 0) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    Surface s = ToArgb(IMG_LoadSizedSVG_RW(rw, width, height));
    // The loader leaves the stream open, so it is closed here whether or not the image decoded.
    SDL_RWclose(rw);
    // Stretching is needed only when both sides were asked for and the loader returned another
    // size. For example, a square drawing asked for at 100x50 comes back smaller than the box on
    // one side.
    if (!s || width <= 0 || height <= 0 || (s->w == width && s->h == height)) return s;
    // The loader keeps the aspect ratio; stretch to the exact box asked for.
    Surface exact = NewCanvas(width, height);
    // A surface with alpha blends by default, which would multiply its colours by their alpha on
    // the way to the empty canvas and darken soft edges when the result is blended again later.
    // With blending off, colour and alpha are copied unchanged.
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    SDL_BlitScaled(s.get(), nullptr, exact.get(), nullptr);
    return exact;
}

struct Coverage {
    long visible = 0;  // pixels with alpha > 0
    SDL_Rect bounds{0, 0, 0, 0};
};

// Expects ARGB8888, as LoadSvg delivers. The minimums start past the far edge and the maximums at
// -1, so the first visible pixel sets all four. With no visible pixel the bounds stay zero, and
// callers must test `visible` first.
Coverage Measure(SDL_Surface* s) {
    Coverage c;
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row offset is added to a byte pointer
        // before the cast to pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            ++c.visible;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    SDL_UnlockSurface(s);
    // The maximums are inclusive, hence the + 1: visible columns 3 to 7 give x = 3 and w = 5.
    if (c.visible) c.bounds = {minX, minY, maxX - minX + 1, maxY - minY + 1};
    return c;
}

// Expands directories recursively and keeps the order of the arguments. A path that is not a
// directory passes through unchecked, whatever its extension, so a missing file shows up later as
// a load failure. Nothing is deduplicated: a file named both directly and through its directory
// appears twice.
std::vector<std::string> CollectSvgs(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const auto& a : args) {
        std::error_code ec;
        if (fs::is_directory(a, ec)) {
            std::vector<std::string> found;
            for (const auto& e : fs::recursive_directory_iterator(a, ec))
                if (e.is_regular_file() && e.path().extension() == ".svg") found.push_back(e.path().string());
            // Directory iteration order is unspecified; sorting keeps reports and sheet positions
            // the same from run to run.
            std::sort(found.begin(), found.end());
            out.insert(out.end(), found.begin(), found.end());
        } else {
            out.push_back(a);
        }
    }
    return out;
}

int Check(const std::vector<std::string>& args) {
    int passed = 0, failed = 0;
    for (const auto& path : CollectSvgs(args)) {
        Surface s = LoadSvg(path);
        if (!s) {
            std::printf("FAIL %s: does not load (%s)\n", path.c_str(), IMG_GetError());
            ++failed;
            continue;
        }
        Coverage c = Measure(s.get());
        if (c.visible == 0) {
            std::printf("FAIL %s: %dx%d, fully transparent\n", path.c_str(), s->w, s->h);
            ++failed;
            continue;
        }
        // Content touching the border may have been cut off by the SVG's view box, so it is
        // pointed out, but it does not count as a failure.
        const bool edge = c.bounds.x == 0 || c.bounds.y == 0 || c.bounds.x + c.bounds.w == s->w ||
                          c.bounds.y + c.bounds.h == s->h;
        std::printf("ok   %s: %dx%d, %.0f%% covered, content %d,%d %dx%d%s\n", path.c_str(), s->w, s->h,
                    100.0 * c.visible / (double(s->w) * s->h), c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h,
                    edge ? " (reaches an edge)" : "");
        ++passed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // An empty run also fails, so a directory with no SVG in it cannot pass as a success.
    return failed == 0 && passed > 0 ? 0 : 1;
}

int Render(const std::vector<std::string>& args) {
    // The comma expression prints the message and then yields the exit code: 2 for wrong usage, 1
    // for a file that cannot be loaded or written.
    if (args.size() < 2) return std::fprintf(stderr, "render: <in.svg> <out.png> [w [h]]\n"), 2;
    // atoi gives 0 for text that is not a number, which LoadSvg takes as "no size given".
    int w = args.size() > 2 ? std::atoi(args[2].c_str()) : 0;
    int h = args.size() > 3 ? std::atoi(args[3].c_str()) : 0;
    if (w > 0 && h <= 0) {
        Surface natural = LoadSvg(args[0]);
        // Derives the missing height from the natural proportions: a 300x200 drawing at width 150
        // gets 200 * 150 / 300 = 100. The floor of 1 matters for very flat drawings, because a
        // height of 0 would mean "unspecified" to LoadSvg.
        if (natural) h = std::max(1, natural->h * w / natural->w);
    }
    Surface s = LoadSvg(args[0], w, h);
    if (!s) return std::fprintf(stderr, "render: cannot load %s: %s\n", args[0].c_str(), IMG_GetError()), 1;
    if (IMG_SavePNG(s.get(), args[1].c_str()) != 0)
        return std::fprintf(stderr, "render: cannot write %s: %s\n", args[1].c_str(), IMG_GetError()), 1;
    return 0;
}

// Paints the whole surface opaque, as SDL_MapRGB sets full alpha. Any kind other than "checker" or
// "night" falls back to plain grey.
void FillBackground(SDL_Surface* s, const std::string& kind) {
    if (kind == "checker") {
        for (int y = 0; y < s->h; y += 16)
            for (int x = 0; x < s->w; x += 16) {
                SDL_Rect r{x, y, 16, 16};
                // Tile column plus tile row decides the shade: the tile at 16,0 is odd and dark,
                // the one at 16,16 is even and light. Tiles that overrun the right or bottom edge
                // are clipped by SDL_FillRect.
                bool odd = ((x / 16) + (y / 16)) % 2;
                SDL_FillRect(s, &r, odd ? SDL_MapRGB(s->format, 90, 90, 90) : SDL_MapRGB(s->format, 140, 140, 140));
            }
    } else if (kind == "night") {
        for (int y = 0; y < s->h; ++y) {
            // Runs from 0 on the top row to 1 on the bottom row; the max keeps a surface one pixel
            // high from dividing by zero.
            float t = float(y) / float(std::max(1, s->h - 1));
            SDL_Rect r{0, y, s->w, 1};
            SDL_FillRect(s, &r,
                         SDL_MapRGB(s->format, Uint8(13 + t * 29), Uint8(16 + t * 16), Uint8(48 + t * 32)));
        }
    } else {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 128, 128, 128));
    }
}

// Returns the first font that opens, or null if neither does, in which case Sheet leaves the
// labels out. The caller closes the font.
TTF_Font* OpenLabelFont(int size) {
    const char* candidates[] = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const char* c : candidates)
        if (TTF_Font* f = TTF_OpenFont(c, size)) return f;
    return nullptr;
}

int Sheet(const std::vector<std::string>& args) {
    if (args.empty()) return std::fprintf(stderr, "sheet: <out.png> [options] <svg|dir>...\n"), 2;
    std::string out = args[0], bg = "grey";
    int cell = 200, cols = 0;
    std::vector<std::string> inputs;
    // Options and paths may be mixed. An option that is last and so lacks its value, or one that
    // is not recognised, is taken as an input path.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--bg" && i + 1 < args.size()) bg = args[++i];
        else if (args[i] == "--cell" && i + 1 < args.size()) cell = std::max(16, std::atoi(args[++i].c_str()));
        else if (args[i] == "--cols" && i + 1 < args.size()) cols = std::max(1, std::atoi(args[++i].c_str()));
        else inputs.push_back(args[i]);
    }
    auto files = CollectSvgs(inputs);
    if (files.empty()) return std::fprintf(stderr, "sheet: no SVG given\n"), 2;
    // Without --cols, as many columns as fit in about 1600 pixels are used, but no more than there
    // are files: the default cell gives 1600 / 208 = 7. The inner max keeps one column when a cell
    // is wider than that.
    if (cols == 0) cols = std::min<int>(int(files.size()), std::max(1, 1600 / (cell + 8)));
    const int pad = 8, label = 22;
    // Rounds up so a partly filled last row gets its space: 10 files in 7 columns need (10 + 6) /
    // 7 = 2 rows.
    const int rows = (int(files.size()) + cols - 1) / cols;
    Surface sheet = NewCanvas(cols * (cell + pad) + pad, rows * (cell + label + pad) + pad);
    FillBackground(sheet.get(), bg);
    TTF_Font* font = OpenLabelFont(13);
    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // With default sizes and 7 columns, image 8 lands in column 1, row 1, at x = 8 + 208 = 216
        // and y = 8 + 230 = 238.
        const int cx = pad + int(i % cols) * (cell + pad);
        const int cy = pad + int(i / cols) * (cell + label + pad);
        // A faint frame shows the image's full box.
        SDL_Rect frame{cx - 1, cy - 1, cell + 2, cell + 2};
        SDL_FillRect(sheet.get(), &frame, SDL_MapRGB(sheet->format, 70, 70, 80));
        SDL_Rect inner{cx, cy, cell, cell};
        SDL_FillRect(sheet.get(), &inner, SDL_MapRGB(sheet->format, 0, 0, 0));
        // Each cell gets its own background surface, so the night gradient spans one cell and the
        // checker starts at its corner, instead of depending on the cell's place in the sheet. The
        // pointer is released from its owner and must be freed by hand below.
        SDL_Surface* bgCell = NewCanvas(cell, cell).release();
        FillBackground(bgCell, bg);
        SDL_BlitSurface(bgCell, nullptr, sheet.get(), &inner);
        SDL_FreeSurface(bgCell);

        // The first load only supplies the proportions; the drawing is then rasterised again at
        // its final size, which keeps it sharp where scaling pixels would not.
        Surface natural = LoadSvg(files[i]);
        if (natural) {
            // The smaller ratio makes both sides fit: a 400x100 image in a 200 cell gets k = 0.5,
            // becomes 200x50 and is centred 75 pixels down. Small images are enlarged by the same
            // rule.
            float k = std::min(float(cell) / natural->w, float(cell) / natural->h);
            int w = std::max(1, int(natural->w * k)), h = std::max(1, int(natural->h * k));
            Surface fitted = LoadSvg(files[i], w, h);
            SDL_Rect dst{cx + (cell - w) / 2, cy + (cell - h) / 2, w, h};
            SDL_SetSurfaceBlendMode(fitted.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(fitted.get(), nullptr, sheet.get(), &dst);
        } else {
            ++failures;
            SDL_FillRect(sheet.get(), &inner, SDL_MapRGB(sheet->format, 200, 0, 0));
        }
        if (font) {
            std::string name = fs::path(files[i]).stem().string();
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{255, 243, 220, 255});
            if (t) {
                SDL_Rect dst{cx, cy + cell + 3, t->w, t->h};
                // Long names are cut at the cell width so they do not run into the next label.
                SDL_Rect src{0, 0, std::min(t->w, cell), t->h};
                SDL_BlitSurface(t, &src, sheet.get(), &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    if (font) TTF_CloseFont(font);
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0)
        return std::fprintf(stderr, "sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError()), 1;
    std::printf("sheet: %zu images, %d failed to load -> %s\n", files.size(), failures, out.c_str());
    return failures ? 1 : 0;
}

// Mirrors in place by reversing the w pixels of each row, leaving any padding beyond them alone.
// It needs 32-bit pixels, which LoadSvg guarantees.
void FlipHorizontal(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        std::reverse(row, row + s->w);
    }
    SDL_UnlockSurface(s);
}

// Reads the layout line by line and draws as it goes, so later images cover earlier ones. A bad
// canvas size or an image before the canvas stops the run; other bad lines are reported and
// counted, and the PNG is still written but the exit code is 1.
int Compose(const std::vector<std::string>& args) {
    if (args.size() < 2) return std::fprintf(stderr, "compose: <layout.txt> <out.png>\n"), 2;
    std::ifstream in(args[0]);
    if (!in) return std::fprintf(stderr, "compose: cannot read %s\n", args[0].c_str()), 1;
    // Relative image paths are resolved against the layout file's directory, so a layout works
    // from any working directory.
    const fs::path base = fs::path(args[0]).parent_path();
    Surface canvas;
    std::string line;
    int lineNo = 0, failures = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string cmd;
        if (!(ls >> cmd) || cmd[0] == '#') continue;
        if (cmd == "canvas") {
            int w = 0, h = 0;
            std::string colour;
            ls >> w >> h >> colour;
            if (w <= 0 || h <= 0) return std::fprintf(stderr, "compose:%d: bad canvas size\n", lineNo), 1;
            canvas = NewCanvas(w, h);
            // Only a seven-character colour is parsed, skipping its '#'; a missing one or one of
            // another length gives mid grey. "#102030" becomes 16, 32, 48.
            unsigned rgb = colour.size() == 7 ? unsigned(std::strtoul(colour.c_str() + 1, nullptr, 16)) : 0x808080;
            SDL_FillRect(canvas.get(), nullptr,
                         SDL_MapRGB(canvas->format, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
        } else if (cmd == "img") {
            if (!canvas) return std::fprintf(stderr, "compose:%d: 'canvas' must come first\n", lineNo), 1;
            std::string path;
            float x = 0, y = 0, w = 0, h = 0;
            if (!(ls >> path >> x >> y >> w >> h) || w < 1 || h < 1) {
                std::fprintf(stderr, "compose:%d: expected img PATH X Y W H\n", lineNo);
                ++failures;
                continue;
            }
            float alpha = 1;
            bool add = false, flip = false;
            unsigned tint = 0xffffff;
            std::string opt;
            while (ls >> opt) {
                // rfind with position 0 is a prefix test. Unknown options are ignored without a
                // message, and blend=blend needs no case because it is the default.
                if (opt.rfind("alpha=", 0) == 0) alpha = std::strtof(opt.c_str() + 6, nullptr);
                else if (opt == "blend=add") add = true;
                else if (opt == "flip=h") flip = true;
                else if (opt.rfind("tint=", 0) == 0) tint = unsigned(std::strtoul(opt.c_str() + 5, nullptr, 16));
            }
            fs::path p = fs::path(path).is_absolute() ? fs::path(path) : base / path;
            // Sizes are rounded to the nearest pixel, so 99.5 becomes 100. The earlier check for
            // at least 1 keeps 0, which would mean the natural size, from getting here.
            Surface s = LoadSvg(p.string(), int(w + 0.5f), int(h + 0.5f));
            if (!s) {
                std::fprintf(stderr, "compose:%d: cannot load %s: %s\n", lineNo, p.string().c_str(), IMG_GetError());
                ++failures;
                continue;
            }
            if (flip) FlipHorizontal(s.get());
            SDL_SetSurfaceBlendMode(s.get(), add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            // Clamping comes first because a value outside 0 to 1 would not fit in a Uint8. An
            // alpha of 0.5 gives 127.5 + 0.5 = 128.
            SDL_SetSurfaceAlphaMod(s.get(), Uint8(std::clamp(alpha, 0.f, 1.f) * 255 + 0.5f));
            // The tint multiplies each channel, so the default ffffff leaves the colours as drawn.
            SDL_SetSurfaceColorMod(s.get(), (tint >> 16) & 255, (tint >> 8) & 255, tint & 255);
            SDL_Rect dst{int(x), int(y), s->w, s->h};
            SDL_BlitSurface(s.get(), nullptr, canvas.get(), &dst);
        } else {
            std::fprintf(stderr, "compose:%d: unknown command '%s'\n", lineNo, cmd.c_str());
            ++failures;
        }
    }
    if (!canvas) return std::fprintf(stderr, "compose: layout has no canvas\n"), 1;
    if (IMG_SavePNG(canvas.get(), args[1].c_str()) != 0)
        return std::fprintf(stderr, "compose: cannot write %s: %s\n", args[1].c_str(), IMG_GetError()), 1;
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s check|render|sheet|compose ...\n", argv[0]);
        return 2;
    }
    // No SDL subsystem is requested, since all drawing is on surfaces in memory; the tool needs no
    // window or display.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    std::string mode = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // Stays 2, the usage error code, when no mode matches.
    int rc = 2;
    if (mode == "check") rc = Check(args);
    else if (mode == "render") rc = Render(args);
    else if (mode == "sheet") rc = Sheet(args);
    else if (mode == "compose") rc = Compose(args);
    else std::fprintf(stderr, "unknown mode '%s'\n", mode.c_str());
    // The mode functions have returned by now, so their surfaces and font are already released
    // before the libraries shut down.
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return rc;
}
