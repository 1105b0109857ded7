// The game's calls to the page, as PageBridge.h declares them: each hands
// on to Module.vosketPage, the page's object (site/page.js). Linked with
// --js-library; a page without the object (a bare run of the game) gets
// nothing done and the answers that say so.
mergeInto(LibraryManager.library, {
  vosket_page_running: function () {
    if (Module.vosketPage) Module.vosketPage.running();
  },
  vosket_page_stage: function () {
    if (Module.vosketPage) Module.vosketPage.stage();
  },
  vosket_page_ended: function () {
    if (Module.vosketPage) Module.vosketPage.ended();
  },
  vosket_page_failed: function (message) {
    if (Module.vosketPage) Module.vosketPage.failed(UTF8ToString(message));
  },
  vosket_page_save: function (bytes, size) {
    if (Module.vosketPage) Module.vosketPage.save(HEAPU8.slice(bytes, bytes + size));
  },
  vosket_page_language: function (tag, now) {
    if (Module.vosketPage && Module.vosketPage.language) Module.vosketPage.language(UTF8ToString(tag), !!now);
  },
  vosket_page_keep_awake: function (on) {
    if (Module.vosketPage) Module.vosketPage.keepAwake(!!on);
  },
  // Frames are timed while Module.vosketFrameMs is there (the benchmarks).
  vosket_page_frame_ms: function (ms) {
    if (Module.vosketFrameMs) Module.vosketFrameMs.push(ms);
  },

  vosket_page_gl_renderer: function (out, size) {
    let gl = Module.ctx && Module.ctx.getParameter ? Module.ctx : null;
    let probe = null;
    if (!gl) {
      probe = document.createElement('canvas');
      gl = probe.getContext('webgl2') || probe.getContext('webgl');
    }
    if (!gl) return 0;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
    if (probe) {
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
    stringToUTF8(name, out, size);
    return lengthBytesUTF8(name);
  },
  vosket_page_target: function (renderer, fewerPixels, softTarget, width, height) {
    if (Module.vosketPage && Module.vosketPage.target)
      Module.vosketPage.target({ renderer: UTF8ToString(renderer), fewerPixels: !!fewerPixels, softTarget: !!softTarget, width, height });
  },
  // The canvas's 2D context is opaque (the game draws every pixel); the
  // picture is put there with full alpha, red and blue in the canvas's order.
  vosket_page_show_pixels: function (pixels, width, height, pitch) {
    const canvas = Module.canvas;
    let shown = Module.vosketShown;
    if (!shown || shown.canvas !== canvas || shown.image.width !== width || shown.image.height !== height) {
      const ctx = shown && shown.canvas === canvas ? shown.ctx : canvas.getContext('2d', { alpha: false });
      if (!ctx) return;
      const image = ctx.createImageData(width, height);
      shown = Module.vosketShown = { canvas, ctx, image, out: new Uint32Array(image.data.buffer) };
    }
    const out = shown.out;
    const heap = HEAPU32;
    for (let y = 0, o = 0; y < height; ++y) {
      for (let i = (pixels + y * pitch) >> 2, end = i + width; i < end; ++i, ++o) {
        const v = heap[i];
        out[o] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >>> 16) & 0xff);
      }
    }
    shown.ctx.putImageData(shown.image, 0, 0);
  },

  vosket_page_movie_play: function (path, r, g, b) {
    return Module.vosketPage ? Module.vosketPage.moviePlay(UTF8ToString(path), r, g, b) : 0;
  },
  vosket_page_movie_state: function () {
    return Module.vosketPage ? Module.vosketPage.movieState() : 2;
  },
  vosket_page_movie_stop: function () {
    if (Module.vosketPage) Module.vosketPage.movieStop();
  },

  vosket_page_piece_wanted: function (piece, now) {
    if (Module.vosketPage && Module.vosketPage.pieceWanted) Module.vosketPage.pieceWanted(UTF8ToString(piece), !!now);
  },

  vosket_page_pick_photo: function (serial) {
    return Module.vosketPage ? Module.vosketPage.pickPhoto(serial) : 0;
  },
  vosket_page_share: function (serial, path, subject, text) {
    if (Module.vosketPage)
      Module.vosketPage.share(serial, UTF8ToString(path), UTF8ToString(subject), UTF8ToString(text));
    else
      Module._vosket_web_shared(serial, 0);
  },
});
