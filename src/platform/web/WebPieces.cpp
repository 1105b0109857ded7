// The pieces the page streams in after the start. The site's start pack
// carries "/pieces.txt" (piece<TAB>file, one a line, written by the site
// build): those files are pending until the page has written the piece into
// the file system and called vosket_web_piece_arrived (PageBridge.h). The
// game's wishes go to the page: a piece wanted now is fetched next and a short note says what
// the game waits for; a piece for a later start is fetched ahead and kept.
#ifdef __EMSCRIPTEN__
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/resources/Pieces.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebBackend.h"

namespace platform {

void WebBackend::LoadPieces() {
    std::ifstream in("/pieces.txt", std::ios::binary);
    if (!in) return;  // everything came with the start
    std::ostringstream text;
    text << in.rdbuf();
    Pieces& pieces = Pieces::Main();
    // Every file listed is pending, also one the start pack carries too: a
    // language's faces come over the start's faces of the same name (which
    // hold only what every start shows).
    const size_t pending = pieces.AddIndex(text.str(), nullptr);
    Log::Info("Pieces still to arrive : " + std::to_string(pending) + " files");
    pieces.SetHostHook(
        [](const std::string& piece, bool now) { vosket_page_piece_wanted(piece.c_str(), now ? 1 : 0); });
}

}  // namespace platform

void vosket_web_piece_arrived(const char* piece) {
    if (piece) platform::Pieces::Main().Arrive(piece);
}
#endif
