// How often a stroke is recognised as what it is with one sample of each gesture and with three,
// measured the way recogniser studies do it for one writer: for each writer, samples of every
// gesture are drawn at random as patrons and one other stroke of each gesture is looked up,
// many times over. The strokes shipped here are made by data/make_strokes.py (the project's
// own, under its licence); the unistroke logs are read from the shared data folder when it is
// there and never copied.
#include "core/library/PatronTable.h"
#include "core/recognition/Drawing.h"
#include "core/recognition/FindPatron.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qs {
namespace {

namespace fs = std::filesystem;

struct Sample {
    std::string gesture;
    std::string writer;
    std::vector<std::pair<int, int>> points;
};

Drawing normalised(const Sample& s) {
    Drawing d;
    const auto n = std::min(s.points.size(), static_cast<std::size_t>(kMaxPoints));
    for (std::size_t i = 0; i < n; ++i) {
        d.x[i] = static_cast<float>(s.points[i].first);
        d.y[i] = static_cast<float>(s.points[i].second);
    }
    d.count = static_cast<std::int16_t>(n);
    NormaliseDrawing(d, nullptr);
    return d;
}

struct Rate {
    int right = 0;
    int asked = 0;
    double percent() const { return asked == 0 ? 0.0 : 100.0 * right / asked; }
};

// For each writer and each round: k random samples of every gesture become patrons, and one
// more stroke of each gesture, none of them, is looked up.
Rate measure(const std::vector<Sample>& all, int k, int rounds) {
    std::map<std::string, std::map<std::string, std::vector<const Sample*>>> byWriter;
    for (const Sample& s : all) {
        byWriter[s.writer][s.gesture].push_back(&s);
    }
    std::mt19937 random(26); // the same draws on every run
    Rate rate;
    for (auto& [writer, gestures] : byWriter) {
        for (int round = 0; round < rounds; ++round) {
            PatronTable table;
            std::vector<std::pair<std::string, const Sample*>> asked;
            for (auto& [gesture, samples] : gestures) {
                if (samples.size() <= static_cast<std::size_t>(k)) {
                    continue;
                }
                std::shuffle(samples.begin(), samples.end(), random);
                for (int i = 0; i < k; ++i) {
                    EXPECT_TRUE(StorePatron(table, ChooseSaveSlot(table), gesture, normalised(*samples[i])));
                }
                asked.emplace_back(gesture, samples[static_cast<std::size_t>(k)]);
            }
            for (const auto& [gesture, sample] : asked) {
                const MatchResult r = FindPatron(normalised(*sample), table);
                rate.right += r.outcome == MatchResult::Outcome::Recognised && r.name == gesture ? 1 : 0;
                ++rate.asked;
            }
        }
    }
    return rate;
}

std::vector<Sample> shippedStrokes() {
    std::vector<Sample> all;
    std::ifstream in(fs::path(QS_RECOGNITION_TEST_DATA) / "strokes.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Sample s;
        std::string sample;
        std::string point;
        words >> s.gesture >> s.writer >> sample;
        while (words >> point) {
            const auto comma = point.find(',');
            s.points.emplace_back(std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1)));
        }
        all.push_back(std::move(s));
    }
    return all;
}

fs::path unistrokeFolder() {
    if (const char* env = std::getenv("QS_UNISTROKE_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    return fs::path(QS_SOURCE_DIR) / ".." / "shared" / "data" / "unistroke";
}

// sNN/medium/<gesture>NN.xml, one Point element with X and Y per point.
std::vector<Sample> unistrokeLogs(const fs::path& folder) {
    std::vector<Sample> all;
    const std::regex point(R"re(<Point X="(-?\d+)" Y="(-?\d+)")re");
    std::error_code ec;
    for (const fs::directory_entry& subject : fs::directory_iterator(folder, ec)) {
        const fs::path medium = subject.path() / "medium";
        if (!fs::is_directory(medium, ec)) {
            continue;
        }
        for (const fs::directory_entry& file : fs::directory_iterator(medium, ec)) {
            std::string stem = file.path().stem().string();
            stem.erase(std::find_if(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }), stem.end());
            std::ifstream in(file.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            Sample s{stem, subject.path().filename().string(), {}};
            for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it) {
                s.points.emplace_back(std::stoi((*it)[1].str()), std::stoi((*it)[2].str()));
            }
            all.push_back(std::move(s));
        }
    }
    return all;
}

void tell(const char* what, const Rate& one, const Rate& three) {
    std::printf("%s: %.1f %% right with one sample of each gesture (%d strokes), %.1f %% with three (%d)\n", what,
                one.percent(), one.asked, three.percent(), three.asked);
}

constexpr int kRounds = 20;

TEST(SampleCount, ThreeSamplesRecogniseMoreOfTheShippedStrokes) {
    const std::vector<Sample> strokes = shippedStrokes();
    ASSERT_EQ(strokes.size(), 320U) << "data/strokes.txt: 8 gestures, 5 writers, 8 strokes each";
    const Rate one = measure(strokes, 1, kRounds);
    const Rate three = measure(strokes, 3, kRounds);
    tell("shipped strokes", one, three);
    EXPECT_GT(three.percent(), one.percent());
    // Far from chance (one in eight), and three samples leave few strokes unrecognised.
    EXPECT_GT(one.percent(), 60.0);
    EXPECT_GT(three.percent(), 85.0);
}

TEST(SampleCount, ThreeSamplesRecogniseMoreOfTheUnistrokeLogs) {
    const fs::path folder = unistrokeFolder();
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "the unistroke logs are not here (" << folder.string()
                     << "); set QS_UNISTROKE_DIR to measure on them";
    }
    const std::vector<Sample> strokes = unistrokeLogs(folder);
    ASSERT_GT(strokes.size(), 1000U) << folder.string();
    const Rate one = measure(strokes, 1, kRounds);
    const Rate three = measure(strokes, 3, kRounds);
    tell("unistroke logs", one, three);
    EXPECT_GT(three.percent(), one.percent());
}

} // namespace
} // namespace qs
