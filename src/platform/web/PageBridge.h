#pragma once
// The one contract between the game and the page around it (site/page.js).
//
// The game calls the page only through the vosket_page_* functions below,
// implemented in PageBridge.js (linked with --js-library): a call declared
// here and missing there fails the link. The page calls the game only
// through the vosket_web_* functions below, exported by name from the list
// the build reads out of this file (a VOSKET_FROM_PAGE line each): one listed
// here and defined nowhere fails the link too. Strings cross as UTF-8; the
// page passes and takes them with Module.ccall.
//
// The page learns of the game's moments (the logo movie, the stage, the
// game closing) from these calls, never from the game's log.

// Marks a function the page calls; the build exports each one by name.
#define VOSKET_FROM_PAGE

extern "C" {

// ---- the game calls the page ----

// The game runs, its first frame done (the start scene made, the progress
// read): the loading screen goes, the back button is guarded, and
// vosket.ready settles.
void vosket_page_running(void);
// The stage is shown: the screen is kept awake from now on.
void vosket_page_stage(void);
// The game has closed (the quit question's OK): the page leaves it.
void vosket_page_ended(void);
// The game cannot go on; the page says why, with a retry.
void vosket_page_failed(const char* message);
// The preference store wrote its file: the page keeps these size bytes,
// the whole file (site/store.js).
void vosket_page_save(const unsigned char* bytes, int size);
// Asks for the screen to stay awake (1) or to follow the system (0).
void vosket_page_keep_awake(int on);
// A frame's time on the main thread, for the page's figures.
void vosket_page_frame_ms(double ms);
// The name of the GPU that draws the page's WebGL (the unmasked renderer
// string where the browser gives it) into out, UTF-8 within size bytes;
// its length, 0 when unknown. Asked of a canvas of its own before the game's
// canvas has a context, so that the answer leaves that canvas free.
int vosket_page_gl_renderer(char* out, int size);
// What the game draws into: the renderer's name, whether it draws fewer
// device pixels than the screen has (WebGL on the CPU), whether the
// software target draws them (put into the canvas's 2D context) instead of
// WebGL, and the canvas's backing size. Told at the start and whenever the
// size changes.
void vosket_page_target(const char* renderer, int fewerPixels, int softTarget, int width, int height);
// A frame of the software target: width x height pixels, rows of pitch
// bytes from pixels, each pixel 32 bits of 0x00RRGGBB; put into the canvas.
void vosket_page_show_pixels(const unsigned char* pixels, int width, int height, int pitch);

// The logo movie: the page's video plays the MP4 at path over a
// background of r, g, b (0 to 1); 1 when it started, 0 when it cannot.
int vosket_page_movie_play(const char* path, double r, double g, double b);
// 0 loading or playing, 1 ended, 2 the browser failed.
int vosket_page_movie_state(void);
// The movie is over (ended or canceled): the video goes.
void vosket_page_movie_stop(void);

// The language the game speaks, as its tag ("en", "ko", "ja", "zh-Hans",
// "zh-Hant", "es", "ru", "pt", "th", "vi"): now (1: this start, and the next
// ones) or from the next start (0: picked in Options). The page says its
// own texts in it.
void vosket_page_language(const char* tag, int now);

// The game wants a piece that has not arrived (Pieces): now (1: it waits for
// it, and the page says so until it comes) or for a later start (0: the page
// may fetch it ahead). The page answers with vosket_web_piece_arrived.
void vosket_page_piece_wanted(const char* piece, int now);

// Opens the phone's picker for pick `serial`; 1 when it opened. The page
// answers with vosket_web_photo_picked.
int vosket_page_pick_photo(int serial);
// Shares the file at path; the page answers with vosket_web_shared.
void vosket_page_share(int serial, const char* path, const char* subject, const char* text);

// ---- the page calls the game ----

// The browser's back button: the back key.
VOSKET_FROM_PAGE void vosket_web_back(void);
// The page was hidden (1) or shown again (0): pause and resume.
VOSKET_FROM_PAGE void vosket_web_hidden(int hidden);
// The page is being left, or hands the game to another tab: the store's
// pending changes are written (and so handed over) now.
VOSKET_FROM_PAGE void vosket_web_flush(void);
// The answer for share `serial`: 1 shared, 2 not shared, 0 nothing to share
// with (the file downloaded instead).
VOSKET_FROM_PAGE void vosket_web_shared(int serial, int result);
// The answer for pick `serial`: the picked file, copied into the file
// system, or "" when cancelled.
VOSKET_FROM_PAGE void vosket_web_photo_picked(int serial, const char* path);

// Every file of the piece is in the file system now.
VOSKET_FROM_PAGE void vosket_web_piece_arrived(const char* piece);

// Automation (window.vosket). The texts returned stay valid until the next
// call of these.
// Plays a script of timed commands, its times counted from now: "" or the error.
VOSKET_FROM_PAGE const char* vosket_web_script(const char* text);
// The game's state, as the headless dump prints it.
VOSKET_FROM_PAGE const char* vosket_web_dump(void);
// Where the control named as "tap" names it is: "left bottom right top
// screenWidth screenHeight" in screen pixels (origin bottom left), or "".
VOSKET_FROM_PAGE const char* vosket_web_locate(const char* name);
// The error of the last scripted line that failed, "" when none did.
VOSKET_FROM_PAGE const char* vosket_web_script_error(void);

}  // extern "C"
