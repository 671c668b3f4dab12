// The particle data cache.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "qelCore/data/ParticleDataManager.h"
#include "support/TempDir.h"

using namespace cc;

// The cache sits in a singleton, so it is cleared at both ends to keep entries from leaking
// between tests.
TEST(ParticleData, PropertyListsByNameReadOnce) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("fire.plist"),
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
                               "<integer>40</integer></dict></plist>");
    // Cut off inside a key, so the lookup below has to give an empty map.
    testing_support::writeFile(dir.file("broken.plist"), "<plist><dict><key>x");
    fwtest::useAssets(dir.path());
    auto* particles = ParticleDataManager::getInstance();
    particles->clear();
    EXPECT_EQ(particles->getParticleValueMapBy("fire").at("maxParticles").asInt(), 40);
    EXPECT_TRUE(particles->isLoaded("fire"));
    // The new text is no property list: reading the file again would lose the one entry that the
    // next line expects.
    testing_support::writeFile(dir.file("fire.plist"), "changed");
    EXPECT_EQ(particles->getParticleValueMapBy("fire").size(), 1u);  // kept from the first read
    EXPECT_TRUE(particles->getParticleValueMapBy("fire.plist").empty());  // a name of its own
    EXPECT_TRUE(particles->getParticleValueMapBy("broken").empty());
    EXPECT_TRUE(particles->getParticleValueMapBy("missing").empty());
    EXPECT_TRUE(particles->getParticleValueMapBy("../fire").empty());
    EXPECT_FALSE(particles->isLoaded("missing"));
    particles->clear();
    // The asset folder is set on a singleton too, so it must not stay on this test's temporary
    // folder.
    fwtest::useAssets(fwtest::fixtureAssets());
}
