/*
 * Keeps track of files that are still to come and the piece that brings each. pending_ (piece to
 * files) and pieceOf_ (file to piece) describe the same set and must change together. Want and
 * Prefetch pass requests to the host, and Arrive clears the piece and tells the listeners.
 */
#include "platform/resources/Pieces.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

Pieces& Pieces::Main() {
    static Pieces pieces;
    return pieces;
}

void Pieces::AddPending(const std::string& piece, const std::string& file) {
    if (piece.empty() || file.empty()) return;
    // A file belongs to one piece, so a later entry moves it. A piece left without files is
    // removed.
    if (auto it = pieceOf_.find(file); it != pieceOf_.end()) {
        if (it->second == piece) return;
        pending_[it->second].erase(file);
        if (pending_[it->second].empty()) pending_.erase(it->second);
    }
    pending_[piece].insert(file);
    pieceOf_[file] = piece;
}

size_t Pieces::AddIndex(const std::string& text, const std::function<bool(const std::string&)>& exists) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        // Both sides of the first tab must be non-empty; further tabs stay in the file name.
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
            Log::Warning("Pieces index line " + std::to_string(number) + " is not piece<TAB>file : " + line);
            continue;
        }
        const std::string file = line.substr(tab + 1);
        if (exists && exists(file)) continue;
        AddPending(line.substr(0, tab), file);
    }
    // The total of files pending, including those from earlier calls.
    return pieceOf_.size();
}

std::string Pieces::PieceOf(const std::string& file) const {
    auto it = pieceOf_.find(file);
    return it == pieceOf_.end() ? std::string() : it->second;
}

void Pieces::Want(const std::string& piece) {
    // A prefetched piece still passes, so the host hears that it is now urgent; Prefetch after
    // Want does nothing.
    if (!IsPending(piece) || told_.count(piece)) return;
    told_.insert(piece);
    waiting_.push_back(piece);
    if (host_) host_(piece, true);
}

void Pieces::Prefetch(const std::string& piece) {
    if (!IsPending(piece) || told_.count(piece) || prefetched_.count(piece)) return;
    prefetched_.insert(piece);
    if (host_) host_(piece, false);
}

void Pieces::Arrive(const std::string& piece) {
    auto it = pending_.find(piece);
    if (it == pending_.end()) return;
    // Taken out before the entry is erased, because the listeners still need the list. They run
    // when the piece is no longer pending.
    const std::set<std::string> files = std::move(it->second);
    pending_.erase(it);
    for (const std::string& file : files) pieceOf_.erase(file);
    std::erase(waiting_, piece);
    Log::Info("Piece arrived : " + piece);
    // A listener may add or remove listeners: walk a copy.
    const std::map<int, Listener> listeners = listeners_;
    // Skips a listener that an earlier one has just removed.
    for (const auto& [id, listener] : listeners)
        if (listeners_.count(id)) listener(piece, files);
}

int Pieces::AddArrivalListener(Listener listener) {
    const int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Pieces::RemoveArrivalListener(int id) { listeners_.erase(id); }

// Arrival listeners stay registered.
void Pieces::Reset() {
    pending_.clear();
    pieceOf_.clear();
    told_.clear();
    prefetched_.clear();
    waiting_.clear();
    host_ = nullptr;
}

}  // namespace platform
