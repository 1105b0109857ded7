// The studio name, rasterised once into per-letter coverage masks.
#pragma once

#include <string>
#include <vector>

namespace logo {

struct LetterMask {
    int x = 0;       // left edge in frame pixels
    int y = 0;       // top edge in frame pixels (resting position)
    int w = 0;
    int h = 0;
    std::vector<float> alpha;  // w * h coverage in [0, 1]
};

struct Lettering {
    std::vector<LetterMask> letters;
    int capTop = 0;     // frame row of the capital tops
    int capBottom = 0;  // frame row of the baseline
    int left = 0;       // ink extent of the whole word
    int right = 0;
};

// Lays the word out centred on centreX with its capitals centred on
// centreY and its advance width close to targetWidth. Returns false and
// fills error when the font cannot be used.
bool buildLettering(const std::string& fontPath, const std::string& word, int centreX,
                    int centreY, int targetWidth, float trackingEm, Lettering& out,
                    std::string& error);

}  // namespace logo
