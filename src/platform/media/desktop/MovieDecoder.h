/*
 * Turns the video stream of a file into pictures on an SDL renderer. After a successful Open,
 * Advance moves decoded pictures from frame to shown until it meets one that is not due yet, and
 * Draw uploads shown to a texture and fits it into the camera's viewport. The dirty flag links the
 * two: Advance sets it and Draw clears it, so drawing the same picture again costs no second
 * upload.
 */
#pragma once
// The desktop build's movie decoder (FFmpeg), shared by the desktop's movie
// player and the headless one, which decodes only the frames it saves.
#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/media/Movie.h"
#include "platform/media/SoftTarget.h"

namespace platform {

// Above the canvases and everything else the renderer draws.
constexpr int kMovieDrawLayer = INT_MAX / 2;

// The log level is global to the process, so setting it once is enough.
inline void QuietFFmpeg() {
    static bool done = false;
    if (done) return;
    done = true;
    av_log_set_level(AV_LOG_QUIET);
}

// Prefers the container's duration, counted in microseconds: 2500000 gives 2.5 s. Otherwise the
// stream's own ticks are used, so 225000 at a time base of 1/90000 is also 2.5 s. A negative
// stream index (none found) skips that fallback, and 0 means the length is unknown.
inline double ContainerSeconds(const AVFormatContext* fmt, int stream) {
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) return static_cast<double>(fmt->duration) / AV_TIME_BASE;
    if (stream >= 0) {
        const AVStream* s = fmt->streams[stream];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0) return s->duration * av_q2d(s->time_base);
    }
    return 0;
}

struct MoviePlayer::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;      // the frame being decoded
    AVFrame* shown = nullptr;      // the frame due now
    AVFrame* converted = nullptr;  // shown as planar YUV 4:2:0 when it is not already
    SwsContext* sws = nullptr;
    int stream = -1;
    // Seconds per timestamp tick of the chosen stream.
    double timeBase = 0;
    bool pending = false;  // frame holds a decoded picture not shown yet
    // The file has no more packets, though the codec may still hold pictures.
    bool eof = false;
    bool dirty = false;    // shown changed since the last upload
    SDL_Texture* texture = nullptr;
    // The renderer that created texture; a texture cannot be drawn by another one.
    SDL_Renderer* textureOwner = nullptr;
    Ref<Object> driver;

    // Also cleans up after an Open that failed halfway, since the FFmpeg free functions accept
    // pointers that are still null. The texture goes through SDL only while its video subsystem is
    // up.
    ~Decoder() {
        if (texture && SDL_WasInit(SDL_INIT_VIDEO)) SDL_DestroyTexture(texture);
        sws_freeContext(sws);
        av_frame_free(&converted);
        av_frame_free(&shown);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
    }

    // On failure error gets a short reason for the caller's log, and whatever was already
    // allocated is left to the destructor.
    bool Open(const std::string& file, std::string& error) {
        QuietFFmpeg();
        if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) {
            fmt = nullptr;
            error = "cannot open";
            return false;
        }
        if (avformat_find_stream_info(fmt, nullptr) < 0) {
            error = "no stream information";
            return false;
        }
        const AVCodec* dec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
        if (stream < 0 || !dec) {
            error = "no video stream";
            return false;
        }
        codec = avcodec_alloc_context3(dec);
        if (!codec || avcodec_parameters_to_context(codec, fmt->streams[stream]->codecpar) < 0 ||
            avcodec_open2(codec, dec, nullptr) < 0) {
            error = "no decoder";
            return false;
        }
        timeBase = av_q2d(fmt->streams[stream]->time_base);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        shown = av_frame_alloc();
        if (!packet || !frame || !shown || codec->width <= 0 || codec->height <= 0) {
            error = "no picture";
            return false;
        }
        return true;
    }

    // A picture without any timestamp counts as time 0, so it is due at once. With a time base of
    // 1/90000, a timestamp of 180000 is 2 s.
    double Seconds(const AVFrame* f) const {
        int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        return pts == AV_NOPTS_VALUE ? 0 : pts * timeBase;
    }

    // Decodes the next picture into frame; false at the end of the stream.
    bool DecodeNext() {
        // Asks the codec for a picture first and feeds it one more packet only when it wants
        // input, because one packet may yield no picture or several.
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) return true;
            if (r == AVERROR_EOF) return false;
            if (r != AVERROR(EAGAIN)) return false;
            // The codec wants input but the file is used up; without this check the loop would go
            // on reading past the end.
            if (eof) return false;
            r = av_read_frame(fmt, packet);
            if (r < 0) {
                eof = true;
                // Codecs hold pictures back for reordering. The null packet makes them hand out
                // the rest, so the last pictures of the movie are not lost.
                avcodec_send_packet(codec, nullptr);  // drain
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            // Packets of other streams, such as sound, are dropped here unsent. Each packet read
            // must be released before the next read or its data leaks.
            av_packet_unref(packet);
        }
    }

    // Shows every picture due by elapsed seconds (only the last is kept);
    // false once the stream has no more pictures.
    bool Advance(double elapsed) {
        for (;;) {
            if (!pending) {
                if (!DecodeNext()) return false;
                pending = true;
            }
            // The early picture stays in frame with pending set, and the next call starts from it.
            // At 25 pictures a second and elapsed 0.1, those at 0, 0.04 and 0.08 pass through
            // shown and the one at 0.12 waits.
            if (Seconds(frame) > elapsed) return true;
            // av_frame_move_ref overwrites its target without freeing it, so the old picture is
            // released first.
            av_frame_unref(shown);
            av_frame_move_ref(shown, frame);
            pending = false;
            dirty = true;
        }
    }

    // The shown picture as planar YUV 4:2:0 (converted when needed).
    const AVFrame* Planar() {
        // Both formats have the same plane layout, the one the IYUV texture takes, so they need no
        // conversion.
        if (shown->format == AV_PIX_FMT_YUV420P || shown->format == AV_PIX_FMT_YUVJ420P) return shown;
        if (!converted) {
            converted = av_frame_alloc();
            if (!converted) return nullptr;
            converted->format = AV_PIX_FMT_YUV420P;
            converted->width = shown->width;
            converted->height = shown->height;
            if (av_frame_get_buffer(converted, 32) < 0) return nullptr;
        }
        // Reuses the scaler while sizes and format stay the same and builds a new one when they
        // change.
        sws = sws_getCachedContext(sws, shown->width, shown->height, static_cast<AVPixelFormat>(shown->format),
                                   converted->width, converted->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
        if (!sws) return nullptr;
        sws_scale(sws, shown->data, shown->linesize, 0, shown->height, converted->data, converted->linesize);
        return converted;
    }

    void Draw(SDL_Renderer* target, Color background) {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(target, &outW, &outH);
        SDL_Rect view{0, 0, outW, outH};
        // The camera's rectangle counts y from the bottom and SDL from the top. On a screen 720
        // high, y 0 and height 600 give a top edge of 120. Adding 0.5 rounds to the nearest pixel.
        if (Ref<Camera> cam = Camera::main()) {
            Rect r = cam->PixelRect();
            view = {static_cast<int>(r.x + 0.5f), static_cast<int>(Screen::height() - (r.y + r.h) + 0.5f),
                    static_cast<int>(r.w + 0.5f), static_cast<int>(r.h + 0.5f)};
        }
        SoftTarget::BeforeSdlDraw(target);
        // Drops any viewport and clip left by earlier drawing, so the background covers the whole
        // output and the picture is placed in output coordinates.
        SDL_RenderSetViewport(target, nullptr);
        SDL_RenderSetClipRect(target, nullptr);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, Uint8(background.r * 255), Uint8(background.g * 255), Uint8(background.b * 255),
                               255);
        SDL_RenderFillRect(target, nullptr);
        // No picture has become due yet, so the background stands alone.
        if (!shown->data[0]) return;

        if (texture && textureOwner != target) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        if (!texture) {
            texture = SDL_CreateTexture(target, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, shown->width,
                                        shown->height);
            textureOwner = target;
            // A new texture is empty, so the current picture must be uploaded even if an earlier
            // texture already had it.
            dirty = true;
            if (!texture) return;
        }
        if (dirty) {
            if (const AVFrame* p = Planar())
                SDL_UpdateYUVTexture(texture, nullptr, p->data[0], p->linesize[0], p->data[1], p->linesize[1],
                                     p->data[2], p->linesize[2]);
            dirty = false;
        }
        // Fitted into the viewport, keeping the movie's shape.
        const double scale = std::min(static_cast<double>(view.w) / shown->width,
                                      static_cast<double>(view.h) / shown->height);
        // The smaller ratio makes both sides fit, and the rest is split evenly. A 1920x1080 movie
        // in a 1024x768 view scales by 0.533 to 1024x576, with 96 pixels above and below.
        const int w = static_cast<int>(shown->width * scale + 0.5), h = static_cast<int>(shown->height * scale + 0.5);
        SDL_Rect dst{view.x + (view.w - w) / 2, view.y + (view.h - h) / 2, w, h};
        SDL_RenderCopy(target, texture, nullptr, &dst);
    }
};

// The background alone, while no picture is shown.
inline void FillMovieBackground(SDL_Renderer* target, Color background) {
    SoftTarget::BeforeSdlDraw(target);
    SDL_SetRenderDrawColor(target, Uint8(background.r * 255), Uint8(background.g * 255), Uint8(background.b * 255),
                           255);
    SDL_RenderFillRect(target, nullptr);
}

}  // namespace platform
