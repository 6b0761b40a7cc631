// The navigator's locations and the friends' table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "drune/translations/translations.h"
#include "friends.h"
#include "locations.h"
#include "savedata.h"

namespace {

// Gives the text's symbolic name, so that a mismatch prints a readable name and not a bare id.
std::string textName(uint16_t id) { return drune::translations::name(id); }

// Zero is a real row that stands for no location: its level of 65535 comes out of getLevelId as an
// empty optional. Indexes beyond the rows must give the same empty answers as zero.
TEST(Locations, LocationZeroHasNoLevel) {
    EXPECT_EQ(locations::getPlanet(0), 0);
    EXPECT_FALSE(locations::getLevelId(0).has_value());
    EXPECT_EQ(locations::getLocationByPlanet(0), 0);
    EXPECT_EQ(locations::locationData[0].level, 65535);
    EXPECT_EQ(textName(locations::locationData[0].name), "txtLocNone");
    EXPECT_EQ(locations::getPlanet(16), 0) << "past the table";
    EXPECT_FALSE(locations::getLevelId(200).has_value());
}

// Follows each row out and back, since location and planet numbers differ: location 6 has level 19
// on planet 17, and planet 17 must lead back to 6.
TEST(Locations, EachLocationIsFoundByThePlanetOfItsLevel) {
    struct Case {
        uint8_t location;
        int64_t level;
        uint8_t planet;
        const char* name;
    };
    // The loop walks these rows and not locationData, so a new location goes unchecked until it
    // gets a row here.
    const Case cases[] = {
        {1, 34, 2, "txtLocOutpost"},       {2, 6, 3, "txtLocJunkyard"},       {3, 50, 4, "txtLocZandunia"},
        {4, 37, 5, "txtLocJungle"},        {5, 43, 7, "txtLocTotummy"},       {6, 19, 17, "txtLocFishing"},
        {7, 35, 9, "txtLocMusic"},         {8, 46, 6, "txtLocWytchberg"},     {9, 29, 10, "txtLocPrison"},
        {10, 15, 11, "txtLocEchelonL1"},   {11, 12, 12, "txtLocEchelonL2"},   {12, 11, 14, "txtLocEchelonL3"},
        {13, 17, 15, "txtLocEchelonUpper"}, {14, 53, 8, "txtLocZootel"},      {15, 49, 16, "txtLocXenolith"},
    };
    // Set before the loop so that both sides of the name comparison are looked up in one language.
    setLanguage(0);
    for (const Case& c : cases) {
        // The casts to int make a failure print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(locations::getLevelId(c.location), std::optional<int64_t>(c.level)) << int(c.location);
        EXPECT_EQ(locations::getPlanet(c.location), c.planet) << int(c.location);
        EXPECT_EQ(locations::getLocationByPlanet(c.planet), c.location) << int(c.planet);
        EXPECT_EQ(textName(locations::locationData[c.location].name), c.name);
        EXPECT_STREQ(locations::getLocationName(c.location),
                     drune::translations::getText(locations::locationData[c.location].name));
    }
    // Planets without a location: the mall, the Bolly zone, the orange island.
    for (uint8_t planet : {1, 13, 18, 19, 25}) EXPECT_EQ(locations::getLocationByPlanet(planet), 0) << int(planet);
}

// A neighbour is itself a location number, with 0 for none, so it has to stay below kLocationCount
// to be usable as an index into the table.
TEST(Locations, NeighboursLeadBothWays) {
    // Up, right, down, left; the last four always none.
    for (int from = 1; from < locations::kLocationCount; ++from) {
        const auto& r = locations::locationData[from];
        for (int k = 4; k < 8; ++k) EXPECT_EQ(r.neighbours[k], 0);
        for (int k = 0; k < 4; ++k) EXPECT_LT(r.neighbours[k], locations::kLocationCount);
    }
    // One row pinned by value fixes the order of the directions: Zandunia is up, the junkyard
    // right, the jungle down, and nothing lies to the left.
    const auto& outpost = locations::locationData[1];
    EXPECT_EQ(outpost.neighbours[0], 3);
    EXPECT_EQ(outpost.neighbours[1], 2);
    EXPECT_EQ(outpost.neighbours[2], 4);
    EXPECT_EQ(outpost.neighbours[3], 0);
    EXPECT_EQ(locations::locationData[15].mapX, 476);
    EXPECT_EQ(locations::locationData[15].icon, 661);
}

// The position in this list is the friend's id, so the order matters. A name too many does not
// compile; one too few leaves a null pointer at the end.
TEST(Friends, EveryFriendHasItsTextsAndGraphicsOfItsOwn) {
    const char* names[friends::kFriendCount] = {
        "txtFrAstronomer", "txtFrMechanic", "txtFrJeeko", "txtFrTeeko", "txtFrSquirm", "txtFrPrecise",
        "txtFrCorvel", "txtFrWolfin", "txtFrMordecai", "txtFrBones", "txtFrAelia", "txtFrGirl", "txtFrCrox",
        "txtFrApo", "txtFrJuicy", "txtFrBrannoc", "txtFrPlestro", "txtFrTommy", "txtFrChopo", "txtFrWhippy",
        "txtFrTutu", "txtFrLumsey", "txtFrBlueYamo", "txtFrStalknstem", "txtFrWilbo", "txtFrChip", "txtFrVelsa",
        "txtFrWitch", "txtFrRachael", "txtFrSurban", "txtFrKarl", "txtFrBigDong", "txtFrDubnbelle",
        "txtFrLittleDing", "txtFrTotummyGuard", "txtFrRezid", "txtFrGramma", "txtFrCaspen", "txtFrZookeeper",
        "txtFrXex", "txtFrSpatchi", "txtFrKlik", "txtFrVorore", "txtFrHarpon", "txtFrRudodir", "txtFrSbooch",
        "txtFrGee", "txtFrTuvek", "txtFrLandlord", "txtFrPellow", "txtFrBanban", "txtFrFennor", "txtFrTamsk",
        "txtFrBughero", "txtFrKitpan", "txtFrNuyu", "txtFrPerchi", "txtFrPlug", "txtFrVuvirevur", "txtFrPetrias",
        "txtFrCherubSweet", "txtFrCherubSour", "txtFrAlby", "txtFrRivev", "txtFrMamacuda", "txtFrPlanck",
        "txtFrBollybrain",
    };
    // These ids hold 0 for both picture and animation. They are kept out of the uniqueness sets,
    // where the second zero would count as a repeat.
    const std::set<int> noPicture = {31, 32, 33, 58, 66};
    std::set<int> cards, pictures, anims;
    for (int id = 0; id < friends::kFriendCount; ++id) {
        const auto& f = friends::friendData[id];
        EXPECT_EQ(textName(f.name), names[id]) << id;
        // A friend's three texts must have consecutive ids: name, description, life goal. A text
        // inserted between them breaks this.
        EXPECT_EQ(f.description, f.name + 1) << id;
        EXPECT_EQ(f.lifeGoal, f.name + 2) << id;
        EXPECT_EQ(textName(f.description), std::string(names[id]) + "Desc") << id;
        EXPECT_EQ(textName(f.lifeGoal), std::string(names[id]) + "Lifegoal") << id;
        // The range 216 to 282 holds 67 values, as many as there are names above, so with no
        // repeats every background is used exactly once.
        EXPECT_GE(f.cardBackground, 216);
        EXPECT_LE(f.cardBackground, 282);
        EXPECT_TRUE(cards.insert(f.cardBackground).second) << id;
        if (noPicture.count(id)) {
            EXPECT_EQ(f.cardPicture, 0) << id;
            EXPECT_EQ(f.pictureAnim, 0) << id;
        } else {
            EXPECT_TRUE(pictures.insert(f.cardPicture).second) << id;
            EXPECT_TRUE(anims.insert(f.pictureAnim).second) << id;
            EXPECT_NE(f.pictureAnim, 0) << id;
        }
        EXPECT_LT(f.avatar, 104) << id;
        // Only the zookeeper, id 38, carries an extra graphic, and its vertical offset is
        // negative.
        if (id == 38) {
            EXPECT_EQ(f.extraGraphic, 437);
            EXPECT_EQ(f.extraX, 0);
            EXPECT_EQ(f.extraY, -8);
        } else {
            EXPECT_EQ(f.extraGraphic, 0) << id;
        }
    }
}

}  // namespace
