#include "loudness.hpp"

namespace synth {

namespace {
// The two K-weighting stages: a high shelf for the head and a high-pass.
Biquad kShelf() {
    const double g = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
    return Biquad::highShelf(fc, q, g);
}
Biquad kHighpass() { return Biquad::highpass(38.13547087613982, 0.5003270373253953); }
}  // namespace

Levels measure(const std::vector<const Mono*>& channels) {
    Levels lv;
    if (channels.empty() || channels[0]->empty()) return lv;
    const std::size_t n = channels[0]->size();
    // A sound shorter than one block is measured over its own length, so a
    // click is not averaged with silence it does not have.
    const std::size_t block = std::min(samples(0.4), n), step = std::max<std::size_t>(1, block / 4);
    const std::size_t padded = n;

    double peak = 0, sumSq = 0;
    std::vector<std::vector<double>> weighted;
    for (const Mono* ch : channels) {
        Biquad a = kShelf(), b = kHighpass();
        std::vector<double> w(padded, 0.0);
        for (std::size_t i = 0; i < padded; ++i) {
            double x = i < n ? (*ch)[i] : 0.0;
            peak = std::max(peak, std::abs(x));
            sumSq += x * x;
            w[i] = b.tick(a.tick(x));
        }
        weighted.push_back(std::move(w));
    }
    lv.peakDb = gainToDb(peak);
    lv.rmsDb = gainToDb(std::sqrt(sumSq / (double(n) * channels.size())));

    // Mean square of every 400 ms block (75 % overlap), summed over channels.
    std::vector<double> z;
    for (std::size_t s = 0; s + block <= padded; s += step) {
        double acc = 0;
        for (auto& w : weighted) {
            double m = 0;
            for (std::size_t i = s; i < s + block; ++i) m += w[i] * w[i];
            acc += m / block;
        }
        z.push_back(acc);
    }
    auto toLufs = [](double ms) { return ms > 0 ? -0.691 + 10.0 * std::log10(ms) : -240.0; };
    double maxZ = 0;
    for (double v : z) maxZ = std::max(maxZ, v);
    lv.momentaryMaxLufs = toLufs(maxZ);

    auto gatedMean = [&](double thresholdLufs) {
        double acc = 0;
        std::size_t count = 0;
        for (double v : z)
            if (toLufs(v) > thresholdLufs) { acc += v; ++count; }
        return count ? acc / count : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return lv;
    double relative = toLufs(absolute) - 10.0;
    lv.integratedLufs = toLufs(gatedMean(relative));
    return lv;
}

}  // namespace synth
