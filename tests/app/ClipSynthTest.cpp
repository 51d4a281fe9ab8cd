// The synthesised sound bank against the game's sound catalogue: every sound the scene names has a clip,
// every clip is audible, clean and the same on every run, and both runners' registration reaches the
// audio system so no sound plays as silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/log/Log.h"

namespace {

// The "sounds" lists of the game scene: the names the Audio_Manager plays, and the clip each uses.
std::set<std::string> CatalogueClips() {
    std::ifstream in("assets/scenes/Game.json");
    EXPECT_TRUE(in) << "run from the repository root";
    // Parsing with exceptions off gives a discarded value when the file is missing or malformed.
    // That value is neither an object nor an array, so the walk finds nothing and the result is an
    // empty set.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> names;
    // The lambda receives itself as a parameter because it cannot name itself, and the explicit
    // void return type is what allows the recursive call. The walk visits the whole document, so
    // it does not depend on where in the scene the "sounds" lists sit. The set merges clips that
    // several sounds share.
    auto walk = [&](auto&& self, const nlohmann::json& j) -> void {
        if (j.is_object()) {
            if (auto it = j.find("sounds"); it != j.end() && it->is_array())
                for (const auto& s : *it)
                    if (s.contains("Clip") && s["Clip"].is_string()) names.insert(s["Clip"].get<std::string>());
            for (const auto& [k, v] : j.items()) self(self, v);
        } else if (j.is_array()) {
            for (const auto& v : j) self(self, v);
        }
    };
    walk(walk, doc);
    return names;
}

TEST(ClipSynthTest, EveryCatalogueSoundHasAClip) {
    const std::set<std::string> catalogue = CatalogueClips();
    // The lower bound keeps the test from passing on an empty catalogue, where the loop below
    // would check nothing.
    ASSERT_GE(catalogue.size(), 14u) << "the scene's sound catalogue was not found";
    const auto& names = platform::SynthClipNames();
    for (const std::string& name : catalogue)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << "no recipe for " << name;
}

TEST(ClipSynthTest, ClipsAreAudibleCleanAndShort) {
    for (const std::string& name : platform::SynthClipNames()) {
        SCOPED_TRACE(name);
        const auto clip = platform::SynthesizeClip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        // The later checks read the first and last sample and divide by the sample count, so an
        // empty clip has to stop the test here.
        ASSERT_FALSE(clip->samples.empty());
        EXPECT_FLOAT_EQ(clip->duration,
                        static_cast<float>(clip->samples.size()) / platform::AudioClip::kSampleRate);
        // A name counts as music when it ends in "Music" and has something before it. For a
        // nine-letter name such as MenuMusic the comparison starts at index 4. The length test
        // comes first so that the subtraction cannot wrap on a short name.
        const bool music = name.size() > 5 && name.compare(name.size() - 5, 5, "Music") == 0;
        if (music) {
            EXPECT_GE(clip->duration, 4.0f) << "a loop long enough not to nag";
            EXPECT_LE(clip->duration, 12.0f);
            EXPECT_LT(std::abs(clip->samples.front()), 1e-3f) << "starts at rest, so the loop joins itself";
        } else {
            EXPECT_LE(clip->duration, 2.0f) << "effects stay short";
        }
        double energy = 0.0;
        float peak = 0.0f;
        for (float s : clip->samples) {
            // Checked before the sample is added up, because a single NaN would spoil the energy
            // sum for the whole clip.
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), 1.0f);
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        // The root mean square catches clips that are loud for only a moment. One sample of 1.0 in
        // 20,000 otherwise silent ones passes the peak check but gives about 0.007 here, which is
        // below the limit.
        const double rms = std::sqrt(energy / static_cast<double>(clip->samples.size()));
        EXPECT_GT(peak, 0.5f) << "normalised to a clear level";
        EXPECT_GT(rms, 0.01) << "more than a click";
        // Ends at rest, so a clip that stops does not click.
        EXPECT_LT(std::abs(clip->samples.back()), 1e-3f);
    }
}

TEST(ClipSynthTest, RenderingIsDeterministicAndClipsDiffer) {
    std::set<std::vector<float>> distinct;
    for (const std::string& name : platform::SynthClipNames()) {
        const auto a = platform::SynthesizeClip(name);
        const auto b = platform::SynthesizeClip(name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->samples, b->samples) << name;
        // Equal sample vectors collapse into one set entry, so the set is smaller than the name
        // list as soon as two names render the same sound.
        distinct.insert(a->samples);
    }
    EXPECT_EQ(distinct.size(), platform::SynthClipNames().size()) << "two sounds share their samples";
    // An unknown name yields an empty result, not a silent clip, so a misspelt name can be
    // noticed.
    EXPECT_FALSE(platform::SynthesizeClip("NoSuchSound"));
}

TEST(ClipSynthTest, RegisteredClipsPlayWithoutTheMissingClipLine) {
    platform::Engine engine;
    platform::RegisterSynthClips(engine.audio());
    // The capture starts after registration and before the first lookup, so it covers every
    // FindClip and PlayOneShot call in the loop.
    platform::LogCapture log;
    for (const std::string& name : CatalogueClips()) {
        const platform::AudioClip* clip = engine.audio().FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->samples, platform::SynthesizeClip(name)->samples) << name;
        const uint32_t voice = engine.audio().PlayOneShot(name);
        // The voice is looked up right after it starts, with no frame run in between. Its duration
        // must equal the clip's, which ties the playing voice to the registered clip.
        EXPECT_FLOAT_EQ(engine.audio().FindVoice(voice)->duration, clip->duration) << name;
    }
    EXPECT_FALSE(log.Contains(platform::LogLevel::Info, "no clip named"));
}

}  // namespace
