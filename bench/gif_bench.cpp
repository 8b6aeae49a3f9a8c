// Ten 640² frames of a slowly panned photo. The goal: at most a quarter of ImageMagick's time, a first frame within
// 1.5 dB of its PSNR, and no slice over 50 ms (a Cancel waits for one slice at most).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gif/gif_encoder.h"

namespace {

namespace gif = varnelt::gif;
using namespace std::chrono;
using Pixels = std::vector<std::uint32_t>;

constexpr int SIDE = 640;
constexpr int FRAMES = 10;
// The last of the ten frames starts 36 pixels in, so the resized photo must be at least 676 pixels
// wide to fill every crop.
constexpr int PAN_PER_FRAME = 4;
constexpr const char* PHOTO = "/usr/share/backgrounds/picosdeeuropa_by_Aitzol_Berasategi.jpg";
constexpr const char* NO_TOOLS = "needs ImageMagick and the sample photos";

/// The frames, in memory and as PPM files in a temporary folder.
class Footage {
public:
    // A failed command ends the constructor early with fewer than FRAMES frames, which ready()
    // then reports; nothing is thrown for it.
    Footage() {
        std::filesystem::create_directories(folder_);
        if (!convert(std::string(PHOTO) + " -resize x" + std::to_string(SIDE) + " photo.miff")) return;
        for (int i = 0; i < FRAMES; ++i) {
            const std::string file = std::to_string(i) + ".ppm";
            // The height is left out of the geometry, so the crop keeps the full 640 rows; the
            // third frame, for instance, is "640x+8+0".
            const std::string window = std::to_string(SIDE) + "x+" + std::to_string(i * PAN_PER_FRAME) + "+0";
            if (!convert("photo.miff -crop " + window + " +repage -depth 8 " + file)) return;
            frames_.push_back(read(file));
        }
    }
    ~Footage() { std::filesystem::remove_all(folder_); }

    // A frame whose conversion failed or whose raw data came up short is stored empty, so the
    // count alone does not prove the footage complete.
    bool ready() const { return frames_.size() == FRAMES && std::ranges::none_of(frames_, &Pixels::empty); }
    const std::vector<Pixels>& frames() const { return frames_; }

    // Runs inside the folder, so that arguments can name files without a path and a wildcard sees
    // only the footage.
    bool convert(const std::string& arguments) const {
        return std::system(("cd '" + folder_.string() + "' && convert " + arguments).c_str()) == 0;
    }

    void write(const std::string& file, const gif::Stream& stream) const {
        std::ofstream(folder_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(stream.data()), std::ssize(stream));
    }

    /// Of the file's first frame, in decibels; 0 if it cannot be read.
    double psnr(const std::string& file) const {
        const Pixels decoded = read(file);
        if (decoded.empty()) return 0;
        double squares = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const gif::Rgb a = gif::Rgb::fromArgb(decoded[i]), b = gif::Rgb::fromArgb(frames_[0][i]);
            for (const int error : {a.red - b.red, a.green - b.green, a.blue - b.blue}) squares += error * error;
        }
        // The mean is taken over three channels of every pixel. An error of 5 in every sample
        // gives a mean square of 25, hence 10 · log10(65025 / 25), about 34.2 dB.
        return 10 * std::log10(255.0 * 255.0 * 3 * SIDE * SIDE / squares);
    }

private:
    Pixels read(const std::string& file) const {
        if (!convert("'" + file + "[0]' -depth 8 rgb:raw")) return {};
        std::ifstream raw(folder_ / "raw", std::ios::binary);
        // Three shifts by 8 carry the initial 0xFF up to the top byte, so each pixel ends as
        // opaque 0xFFRRGGBB.
        Pixels pixels(SIDE * SIDE, 0xFF);
        for (auto& pixel : pixels) {
            for (int channel = 0; channel < 3; ++channel) pixel = pixel << 8 | static_cast<std::uint32_t>(raw.get());
        }
        // Reading past the end sets the stream's fail state, so an image smaller than SIDE × SIDE
        // comes back empty rather than partly filled.
        return raw ? pixels : Pixels();
    }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("gif-bench-" + std::to_string(getpid()));
    std::vector<Pixels> frames_;
};

const Footage& footage() {
    // Built on the first call, which both benchmarks make before their timed loop, and destroyed
    // at exit, which removes the folder.
    static const Footage instance;
    return instance;
}

void GifEncode(benchmark::State& state) {
    if (!footage().ready()) return state.SkipWithError(NO_TOOLS);
    gif::GIFEncoder encoder([] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()); });
    encoder.setDelay(100ms);
    encoder.setQuality(6);
    encoder.setRepeat(0);

    steady_clock::duration longestSlice{};
    for (auto _ : state) {
        encoder.start();
        for (const Pixels& pixels : footage().frames()) {
            encoder.addFrame({SIDE, SIDE, pixels});
            for (bool complete = false; !complete;) {
                const auto begun = steady_clock::now();
                complete = encoder.runSlice();
                longestSlice = std::max(longestSlice, steady_clock::now() - begun);
            }
        }
        encoder.finish();
    }
    // Writing and decoding the result stay outside the loop, so they do not count towards the
    // encoding time.
    footage().write("ours.gif", encoder.stream());
    state.counters["psnr_db"] = footage().psnr("ours.gif");
    state.counters["longest_slice_ms"] = duration<double, std::milli>(longestSlice).count();
}
BENCHMARK(GifEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

void GifEncodeImageMagick(benchmark::State& state) {
    if (!footage().ready()) return state.SkipWithError(NO_TOOLS);
    for (auto _ : state) {
        // A delay of 10 hundredths matches the 100 ms given to our encoder. The shell sorts the
        // wildcard by name, which keeps the frames in order only while their numbers have one
        // digit: 10.ppm would come before 2.ppm.
        if (!footage().convert("-delay 10 -loop 0 *.ppm +dither -colors 256 yardstick.gif")) {
            return state.SkipWithError(NO_TOOLS);
        }
    }
    state.counters["psnr_db"] = footage().psnr("yardstick.gif");
}
// The work happens in a child process, which this process's CPU time leaves out, so only
// wall-clock time can be compared.
BENCHMARK(GifEncodeImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
