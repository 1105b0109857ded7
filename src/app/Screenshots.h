#pragma once
// Screenshots asked for by the command line or a script, saved from the
// frame drawn at their game time.
#include <string>
#include <vector>

struct SDL_Renderer;

namespace Framework {

class Screenshots {
public:
    static Screenshots& Main();
    void Add(double time, std::string file);
    // Before the frame is drawn: does this frame need a picture?
    bool Due() const;
    // After drawing: saves every due picture.
    void SaveDue(SDL_Renderer* target);
    void Clear() { shots_.clear(); }

private:
    struct Shot {
        double time;
        std::string file;
    };
    std::vector<Shot> shots_;
};

}  // namespace Framework
