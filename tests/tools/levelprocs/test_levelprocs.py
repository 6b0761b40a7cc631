"""The level procedures' generator on small records of procedures.json."""
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "levelprocs"))

import levelprocs  # noqa: E402

KINDS = {"Karl": 201, "Astronomer": 80}
STARTERS = {"OutpostAltarExit", "UsePrisonBed"}


def rec(role, text, **extra):
    r = {"level": 1, "scene": "Room", "entity": 3, "kind": 16, "object": "Thing", "number": 7, "param": 0,
         "role": role, "text": text, "points": [], "condition": "", "script": "", "file": "room.level",
         "line": 12, "name": f"Room_Thing_{'Guard' if role == 'guard' else 'Fn'}7"}
    r.update(extra)
    return r


def body(records):
    _, source, _ = levelprocs.generate(records, KINDS, STARTERS)
    return source


class Forms(unittest.TestCase):
    def test_each_form_becomes_its_procedure(self):
        cases = [
            (rec("guard", "!switchOn(15)", condition="!switchOn(15)"),
             "bool Room_Thing_Guard7() { return !t::switchOn(15); }"),
            (rec("guard", "", condition="playerCentreX() > pointX(507) - 50"),
             "return t::playerCentreX() > t::pointX(507) - 50;"),
            (rec("guard", "", condition="!(prisonDay % 3 == 0 && flag(prisonDayFlags, 4)) && lunarPenStage <= 1"),
             "return !(int64_t{sav.prisonDay} % 3 == 0 && t::bit(sav.prisonDayFlags, 4)) && "
             "int64_t{sav.lunarPenStage} <= 1;"),
            (rec("guard", "", condition="alive(Astronomer)"), "return t::alive(80);"),
            (rec("dest", "", points=[296], flag="lunarPenStage > 2"),
             "void Room_Thing_Fn7(bool* ok, uint32_t* destination) { *ok = int64_t{sav.lunarPenStage} > 2; "
             "*destination = 296u; }"),
            (rec("dest", "choose 260 261 262 263 by (prisonDay - 1) & 3", points=[260, 261, 262, 263],
                 condition="(prisonDay - 1) & 3"),
             "static constexpr uint32_t kPoints[] = {260, 261, 262, 263}; "
             "*destination = kPoints[static_cast<uint64_t>((int64_t{sav.prisonDay} - 1) & 3) % 4];"),
            (rec("dest", "413", points=[413], kind=98),
             "void Room_Thing_Fn7(bool* ok, uint32_t* destination) { *ok = true; *destination = 413u; }"),
            (rec("dest", "413", points=[413]), "void Room_Thing_Fn7(bool*, uint32_t* destination) { *destination = 413u; }"),
            (rec("ship", "341 when outpostStage > 11", points=[341], condition="outpostStage > 11"),
             "*visible = int64_t{sav.outpostStage} > 11; *point = 341;"),
            (rec("altarexit", "313 run OutpostAltarExit", points=[313], script="OutpostAltarExit"),
             "uint32_t Room_Thing_Fn7() { ::starters::runOutpostAltarExit(); return 313u; }"),
            (rec("interact", "UsePrisonBed when flag(prisonDayFlags, 4)", script="UsePrisonBed",
                 condition="flag(prisonDayFlags, 4)"),
             "return t::bit(sav.prisonDayFlags, 4) ? &::starters::scripts::UsePrisonBed : nullptr;"),
            (rec("checkpoint", "set(wytchbergFlags, 2)", condition="set(wytchbergFlags, 2)"),
             "void Room_Thing_Fn7() { t::setBit(sav.wytchbergFlags, 2); }"),
            (rec("mapicon", "friend:30 when place(Karl) == 1", name="Room_Karl_MapIconFn7"),
             "return t::place(201) == 1 ? getIconFrame(30) : iconNone;"),
        ]
        for r, expected in cases:
            with self.subTest(r["text"] or r["condition"]):
                self.assertIn(expected, body([r]))

    def test_a_friend_icon_follows_its_entitys_guard_unless_told_otherwise(self):
        guard = rec("guard", "quest(3)", condition="quest(3)")
        icon = rec("mapicon", "friend:12", name="Room_Crox_MapIconFn7")
        self.assertIn("{ return getIconFrame(info, 12); }", body([guard, icon]))
        self.assertIn("{ return getIconFrame(12); }", body([icon]))
        self.assertIn("{ return getIconFrame(12); }", body([guard, dict(icon, text="friend:12 always")]))
        self.assertIn("{ return iconNone; }", body([dict(icon, text="hidden")]))
        self.assertNotIn("MapIconFn", body([dict(icon, text="door", name="getDoorMapIcon")]))


class Refusals(unittest.TestCase):
    def test_unknown_words_and_scripts_stop_the_build_at_their_line(self):
        cases = [
            (rec("guard", "", condition="outpostStag > 3"), "'outpostStag' is not a word"),
            (rec("guard", "", condition="bogus()"), "'bogus()' is no condition"),
            (rec("guard", "", condition="flag(nothing, 3)"), "'nothing' is not a flag word"),
            (rec("guard", "", condition="alive(Nobody)"), "'Nobody' is not an entity kind"),
            (rec("guard", "", condition="quest(1, 2)"), "quest() takes 1 argument(s), not 2"),
            (rec("guard", "", condition="quest(1) $ 2"), "cannot read '$ 2'"),
            (rec("checkpoint", "", condition="quest(3)"), "'quest()' is no statement"),
            (rec("altarexit", "", points=[5], script="NoSuchScript"), "'NoSuchScript' is not a script"),
            (rec("interact", "", script="Missing"), "'Missing' is not a script"),
            (rec("mapicon", "friend:x", name="Room_Thing_MapIconFn7"), "expected 'friend:N'"),
            (rec("mapicon", "banana", name="Room_Thing_MapIconFn7"), "icon=banana: not an icon"),
        ]
        for r, reason in cases:
            with self.subTest(reason):
                with self.assertRaises(levelprocs.GenError) as ctx:
                    body([r])
                self.assertIn("room.level:12: error:", str(ctx.exception))
                self.assertIn(reason, str(ctx.exception))


if __name__ == "__main__":
    unittest.main()
