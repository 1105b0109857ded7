#pragma once
// Pieces of the content that arrive after the game has started: a host that
// streams its resources (the browser build fetches what the first stage does
// not need while the player plays) names the files each piece brings before
// they are there. Loaders then hand out an asset that waits ("not arrived
// yet") instead of reporting a miss, and complete it when its piece arrives.
// Where every file is on disk from the start (the desktop, headless runs)
// nothing is ever pending and nothing here is used.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Pieces {
public:
    static Pieces& Main();

    // A file (its full path, as the loaders resolve it) that piece brings.
    void AddPending(const std::string& piece, const std::string& file);
    // Reads "piece<TAB>file" lines (blank lines and lines starting with '#'
    // skipped); a file already there is not pending. Returns the number of
    // files now pending; a malformed line is logged and skipped.
    size_t AddIndex(const std::string& text, const std::function<bool(const std::string&)>& exists);

    // The piece that brings file, or "" when the file is not pending.
    std::string PieceOf(const std::string& file) const;
    bool IsPending(const std::string& piece) const { return pending_.count(piece) > 0; }
    bool AnyPending() const { return !pending_.empty(); }

    // The game needs the piece now: the host is told once, and shows that
    // the game waits for it until it arrives.
    void Want(const std::string& piece);
    // The game will need the piece at a later start: the host may fetch it
    // ahead, told once. Neither call does anything for a piece not pending.
    void Prefetch(const std::string& piece);
    // Pieces wanted and not yet arrived, in the order they were wanted.
    const std::vector<std::string>& Waiting() const { return waiting_; }

    // The host: told of each piece wanted (now = true) or to fetch ahead.
    void SetHostHook(std::function<void(const std::string& piece, bool now)> hook) { host_ = std::move(hook); }

    // The piece's files are in place: listeners run (in the order they were
    // added) to complete what waited for them. Arriving twice, or a piece
    // never pending, runs nothing.
    void Arrive(const std::string& piece);
    using Listener = std::function<void(const std::string& piece, const std::set<std::string>& files)>;
    int AddArrivalListener(Listener listener);
    void RemoveArrivalListener(int id);

    // Forgets every pending piece and the host hook (tests); listeners stay,
    // as the loaders add theirs once.
    void Reset();

private:
    std::map<std::string, std::set<std::string>> pending_;  // piece -> files
    std::map<std::string, std::string> pieceOf_;              // file -> piece
    std::set<std::string> told_, prefetched_;
    std::vector<std::string> waiting_;
    std::function<void(const std::string&, bool)> host_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace platform
