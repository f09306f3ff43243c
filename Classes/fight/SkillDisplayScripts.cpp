// The preview scripts of fighters 1001 to 1020, one per active skill. They are content: the effect
// names, places and times are the game's own. Each script is named after the method the game's
// client has for it, each step after the call-back that does it there.
#include "fight/SkillDisplayScript.h"

#include "fight/SkillDisplayScriptBuilder.h"

#include <algorithm>

namespace {

using namespace skilldisplay;

// A shot flies from F to the right side in one second and is swapped there for a burst. The burst
// is built at the origin as a placeholder position, since it is placed properly before it starts.
SkillDisplayScript createSprite_1001_SkillId_100101()
{
    // M / 2 + 20 is 70, so F stands 70 from the left edge, while the shot ends M, or 100, from the
    // right edge.
    Script s(1001, 100101, true, at(M / 2 + 20, H / 2), 2);
    Slot a = s.effect("role_1001_atk0", at(F));
    Slot b = s.effect("role_1001_atk0_bz", at(0, 0));
    s.step(0).start(a).moveTo(a, at(W - M, H / 2), 1);
    // Hiding the shot leaves its position intact, so the burst can still be placed where the
    // flight ended.
    s.step(1, "onSkill100101").hide(a).place(b, at(a)).start(b);
    return s.done();
}

// F runs to the right side and back, one second each way, with a trail attached. The trail hangs
// on a carrier that is a child of F, so moving F moves all three and no step has to move the
// trail.
SkillDisplayScript createSprite_1001_SkillId_100102()
{
    Script s(1001, 100102, false, at(70, H / 2), 2);
    Slot carrier = s.carrier(F, at(50, 50), S);
    Slot trail = s.effect("role_1001_move", at(0, 0)).on(carrier);
    s.step(0, "onSkill100102_First")
        .start(trail)
        .rotate(trail, 0)
        .flipX(carrier, false)
        .moveTo(F, at(W - 70, H / 2), 1);
    // The trail is turned by 180 degrees itself because the carrier's flip shows nothing. The way
    // back ends at 2, exactly when the common ending runs.
    s.step(1, "onSkill100102_Second").rotate(trail, 180).flipX(carrier, true).moveTo(F, at(70, H / 2), 1);
    return s.done();
}

SkillDisplayScript createSprite_1002_SkillId_200101()
{
    Script s(1002, 200101, true, at(100, H / 2), 1.5f);
    Slot a = s.effect("role_1002_atk0", at(F));
    Slot b = s.effect("role_1002_atk0_bz", at(0, 0));
    s.step(0).start(a).moveTo(a, at(W - 100, H / 2), 1);
    // The order matters: the burst takes the shot's position first, and only then does the shot go
    // back to F. The other way round the burst would appear on top of F.
    s.step(1, "onSkill200101").place(b, at(a)).start(b).hide(a).place(a, at(F));
    return s.done();
}

// A teleport to the right and back. Each jump takes three steps 0.3 seconds apart: the departure
// effect at F, the arrival effect at the destination, then F itself placed there.
SkillDisplayScript createSprite_1002_SkillId_200102()
{
    Script s(1002, 200102, false, at(100, H / 2), 1.8f);
    Slot out = s.effect("role_1002_move0", at(F));
    Slot in = s.effect("role_1002_move1", at(W - 100, H / 2));
    Slot carrier = s.carrier(F, at(0, 0), S);
    s.step(0, "onSkill200102_First").place(out, at(F)).start(out);
    s.step(0.3f, "onSkill200102_Second").place(in, at(W - 100, H / 2)).start(in);
    s.step(0.6f, "onSkill200102_Fourth").place(F, at(W - 100, H / 2)).flipX(carrier, true);
    // The same departure step as at time 0, but F now stands at W - 100. Because the point is read
    // when the step runs, the effect plays on the right without any other coordinates.
    s.step(0.9f, "onSkill200102_First").place(out, at(F)).start(out);
    s.step(1.2f, "onSkill200102_Fifth").place(in, at(100, H / 2)).start(in);
    s.step(1.5f, "onSkill200102_Third").place(F, at(100, H / 2)).flipX(carrier, false);
    return s.done();
}

// A shot flies to the right side and bursts, then flies again just before the end. The second
// flight runs from 4 to 5 and so leads straight into the burst step at 1 when the script loops.
SkillDisplayScript createSprite_1003_SkillId_300101()
{
    Script s(1003, 300101, true, at(100, H / 2), 5);
    SkillDisplayPoint p = at(W - 100, H / 2);
    Slot shot = s.effect("role_1003_atk0", at(F));
    Slot burst = s.effect("role_1003_atk0_bz", p).hidden();
    s.step(0).start(shot).start(burst).moveTo(shot, p, 1);
    // The shot is sent back to F while hidden, so its return is never seen.
    s.step(1, "onSkill300101").stop(shot).hide(shot).place(shot, at(F)).show(burst).start(burst);
    s.step(4, "onSkill300101_2nd").hide(burst).show(shot).place(shot, at(F)).moveTo(shot, p, 1);
    // Without a finish callback the flight and burst go on by themselves.
    s.loopFrom(1);
    // From 5 the clock goes on at 1, giving a cycle of 4 seconds: burst at 1, new flight at 4, end
    // at 5. Changing `end`, the loop time or the second flight alone would break the join between
    // landing and burst.
    return s.done();
}

SkillDisplayScript createSprite_1003_SkillId_300102()
{
    Script s(1003, 300102, false, at(100, H / 2), 2.2f);
    Slot trail = s.effect("role_1003_move", at(50, 50)).on(F);
    // F starts at 100 and should finish at W - 100, so the distance is W - 200, cut into five
    // equal strides. With W = 700 a stride is 100 and the path ends at 600.
    const SkillDisplayLength d = (W - 200) / 5;
    // F weaves through points offset from its own starting position, a quarter of the height above
    // and below it by turns; with H = 400 it swings 100 each way. The last point has no vertical
    // offset, so F ends level with its start.
    s.step(0).start(trail).spline(
        F, 1.2f,
        {at(F), at(F, d, H / 4), at(F, 2 * d, -H / 4), at(F, 3 * d, H / 4), at(F, 4 * d, -H / 4), at(F, 5 * d, 0)});
    return s.done();
}

// Three copies of one effect fan out from F: straight, and turned 45 degrees to either side. Each
// direction needs its own slot because the rotation belongs to the node.
SkillDisplayScript createSprite_1004_SkillId_400101()
{
    Script s(1004, 400101, true, at(100, H / 2), 4);
    Slot a = s.effect("role_1004_atk0", at(F));
    Slot b = s.effect("role_1004_atk0", at(F)).rotation(45);
    Slot c = s.effect("role_1004_atk0", at(F)).rotation(-45);
    s.step(0).start(a).start(b).start(c);
    // The period belongs to the whole step, not to single actions. That is why c, which restarts
    // only once, has a step of its own at the same time.
    s.step(2, "onSkill400101").start(a).start(b).every(2);
    s.step(2, "onSkill400101").start(c);
    return s.done();
}

SkillDisplayScript createSprite_1004_SkillId_400102()
{
    Script s(1004, 400102, false, at(100, H / 2), 2);
    // The scale is a plain 1.5 rather than a multiple of S, so this carrier's own scale does not
    // change with the preview scale.
    Slot carrier = s.carrier(F, at(50, 50), 1.5f);
    Slot trail = s.effect("role_1004_move", at(0, 0)).on(carrier);
    s.step(0, "onSkill400102_First")
        .start(trail)
        .rotate(trail, 0)
        .flipX(carrier, false)
        .moveTo(F, at(W - 100, H / 2), 1);
    s.step(1, "onSkill400102_Second").rotate(trail, 180).flipX(carrier, true).moveTo(F, at(100, H / 2), 1);
    return s.done();
}

SkillDisplayScript createSprite_1005_SkillId_500101()
{
    Script s(1005, 500101, true, at(W / 2, H / 2 - 50), 3);
    Slot a = s.effect("role_1005_atk0", at(F));
    s.step(0).start(a);
    return s.done();
}

SkillDisplayScript createSprite_1005_SkillId_500102()
{
    Script s(1005, 500102, false, at(W / 2, H / 2), 3.5f);
    // Both effects are children of F, so (50, 50) is in F's coordinates, unlike at(F), which gives
    // a position on the layer for a node that is F's sibling.
    Slot a = s.effect("role_1005_move", at(50, 50)).on(F);
    Slot b = s.effect("role_1005_move1", at(50, 50)).on(F);
    s.step(0).start(a);
    s.step(0.5f, "onSkill500102_1st").start(b);
    return s.done();
}

SkillDisplayScript createSprite_1006_SkillId_600101()
{
    Script s(1006, 600101, true, at(70, H / 2), 8);
    Slot a = s.effect("role_1006_atk0", at(F));
    s.step(0).start(a);
    // The effect is started again at 5, which leaves the second run 3 seconds before the ending at
    // 8.
    s.step(5, "onSkill600101").start(a);
    return s.done();
}

SkillDisplayScript createSprite_1006_SkillId_600102()
{
    Script s(1006, 600102, false, at(W / 2, H / 2 - 35), 3.5f);
    Slot a = s.effect("role_1006_move", at(F));
    Slot b = s.effect("role_1006_move1", at(F));
    s.step(0).start(a);
    s.step(0.5f, "onSkill600102").start(b);
    return s.done();
}

// The effect flies out and returns to F like a boomerang, one second each way.
SkillDisplayScript createSprite_1007_SkillId_700101()
{
    Script s(1007, 700101, true, at(70, H / 2), 3);
    Slot a = s.effect("role_1007_atk0", at(F));
    s.step(0).start(a).moveTo(a, at(W - 70, H / 2), 1);
    s.step(1).moveTo(a, at(F), 1);
    // The effect has been visible since the start, so the toggle hides it on its return. Toggling
    // depends on the earlier state: a second toggle on the same node would show it again.
    s.step(2, "onSkill700101").toggle(a);
    return s.done();
}

SkillDisplayScript createSprite_1007_SkillId_700102()
{
    Script s(1007, 700102, false, at(70, H / 2), 3.8f);
    Slot dash = s.effect("role_1007_move0", at(F));
    Slot trail = s.effect("role_1007_move1", at(F));
    s.step(0, "onSkill700102_1st").place(dash, at(F)).start(dash);
    s.step(0.1f, "onSkill700102_2nd").place(trail, at(F)).rotate(trail, 0).start(trail);
    s.step(0.7f).moveTo(F, at(W - 70, H / 2), 0.2f);
    s.step(1.9f).place(dash, at(F)).start(dash);
    s.step(2.0f, "onSkill700102_5fith").place(trail, at(F)).rotate(trail, -180).start(trail);
    s.step(2.6f).moveTo(F, at(70, H / 2), 0.2f);
    return s.done();
}

SkillDisplayScript createSprite_1008_SkillId_800101()
{
    Script s(1008, 800101, true, at(100, H / 2 - 30), 3.2f);
    SkillDisplayPoint p = at(W - 100, H / 2 - 30);
    Slot a = s.effect("role_1008_atk0", p);
    s.step(0).start(a);
    // Each burst gets a slot of its own, because starting one shared effect again would restart it
    // and cut short the burst still playing. Adding nodes while a step is being written is fine:
    // the writer refers to the list of steps, which effect() does not touch.
    for (float t : {0.6f, 0.8f, 1.0f, 1.2f}) s.step(t, "onSkill800101_1st").start(s.effect("role_1008_atk0_bz", p));
    return s.done();
}

SkillDisplayScript createSprite_1008_SkillId_800102()
{
    Script s(1008, 800102, false, at(100, H / 2 - 30), 4.7f);
    SkillDisplayPoint p = at(W - 100, H / 2 - 30);
    Slot a = s.effect("role_1008_move0", at(F)).hidden();
    Slot b = s.effect("role_1008_move1", p).hidden();
    Slot c = s.effect("role_1008_move2", p);
    s.step(0).show(a).start(a);
    s.step(0.2f, "onSkill800102_1st").show(b).start(b);
    // b covers the time from 0.2 to 3.2 and gives way to c in the same step, at the same point p.
    s.step(3.2f, "onSkill800102_2nd").hide(b).start(c);
    return s.done();
}

SkillDisplayScript createSprite_1009_SkillId_1100901()
{
    Script s(1009, 1100901, true, at(70, H / 2), 5);
    Slot a = s.effect("role_1009_atk0", at(F));
    s.step(0).start(a);
    return s.done();
}

SkillDisplayScript createSprite_1009_SkillId_1100902()
{
    Script s(1009, 1100902, false, at(100, H / 2), 3.9f);
    Slot a = s.effect("role_1009_move", at(F));
    Slot b = s.effect("role_1009_move1", at(W - 100, H / 2));
    s.step(0).start(a);
    s.step(0.9f, "onSkill1100902_First").start(b);
    return s.done();
}

SkillDisplayScript createSprite_1010_SkillId_1101001()
{
    Script s(1010, 1101001, true, at(70, H / 2), 2);
    // Replaces the default scale S with 70 percent of it, so the effect still follows the preview
    // scale: with S = 0.5 it is drawn at 0.35.
    Slot a = s.effect("role_1010_atk0_bz", at(W - 100, H / 2)).scale(0.7f * S);
    s.step(0).start(a);
    return s.done();
}

SkillDisplayScript createSprite_1010_SkillId_1101002()
{
    Script s(1010, 1101002, false, at(W / 2, H / 2), 5);
    Slot a = s.effect("role_1010_move", at(F));
    s.step(0).start(a);
    return s.done();
}

SkillDisplayScript createSprite_1011_SkillId_1101101()
{
    Script s(1011, 1101101, true, at(70, H / 2), 1.8f);
    // The target is placed by its own width. With W = 700 and TW = 100 its x is 700 - 200 + 20 =
    // 520. It is declared before the two hits because they take their positions from its slot.
    Slot target = s.target(at(W - 2 * TW + 20, H / 2));
    Slot a = s.effect("role_1011_atk0", at(F));
    Slot up = s.effect("role_1011_atk0_bz", at(target, 0, 50));
    Slot down = s.effect("role_1011_atk0_bz", at(target, 0, -50));
    s.step(0).start(a);
    s.step(0.8f, "onSkill1101101_First").start(up).start(down);
    return s.done();
}

SkillDisplayScript createSprite_1011_SkillId_1101102()
{
    Script s(1011, 1101102, false, at(100, H / 2 - 30), 2.5f);
    Slot a = s.effect("role_1011_move", at(F));
    Slot b = s.effect("role_1011_move1", at(F));
    s.step(0).start(a);
    // b must be placed before the move, since moveBy counts from where the node stands. With W =
    // 1000 it travels 300 to the right in half a second.
    s.step(0.5f, "onSkill1101102_First").hide(a).place(b, at(F)).start(b).moveBy(b, 0.3f * W, 0, 0.5f);
    // The exact opposite of the first move, started when that one has ended, so b comes back to
    // where it was placed.
    s.step(1.0f).moveBy(b, -0.3f * W, 0, 0.5f);
    s.step(1.5f).opacity(b, 0);
    return s.done();
}

SkillDisplayScript createSprite_1012_SkillId_1101201()
{
    Script s(1012, 1101201, true, at(50, H / 2), 2.5f);
    // The shot starts 60 in front of F, at x = 110, rather than at F's own position.
    Slot a = s.effect("role_1012_atk0", at(F, 60, 0));
    s.step(0).start(a).moveTo(a, at(W - 50, H / 2), 0.5f);
    s.step(0.5f, "onHideEffect").hide(a);
    return s.done();
}

SkillDisplayScript createSprite_1012_SkillId_1101202()
{
    Script s(1012, 1101202, false, at(W / 2, H / 2 - 40), 6.8f);
    Slot a = s.effect("role_1012_move1", at(F));
    s.step(0).start(a);
    // Opacity is out of 255, so F drops to about a fifth of full strength and stays that way until
    // the ending at 6.8.
    s.step(0.8f, "onSkill1101202_First").opacity(F, 50);
    return s.done();
}

// Fighter 1013's two skills differ only in their effects.
SkillDisplayScript fighter1013(int skill, bool first, const char* flight, const char* hit, const char* after)
{
    const std::string id = std::to_string(skill);
    Script s(1013, skill, first, at(100, H / 2 - 40), 4);
    Slot target = s.target(at(W - 100, H / 2 - 40));
    Slot a = s.effect(flight, at(F));
    Slot b = s.effect(hit, at(target));
    Slot c = s.effect(after, at(target));
    // The flight lasts 1.5 seconds, matching the time of the next step, which swaps the shot for
    // the hit. Change both together.
    s.step(0).start(a).moveTo(a, at(target), 1.5f);
    // The name is a temporary string, but step() copies it into the step before the statement
    // ends, so the pointer does not outlive its text.
    s.step(1.5f, ("onSkill" + id + "_First").c_str()).hide(a).start(b);
    s.step(2.0f, ("onSkill" + id + "_Second").c_str()).start(c);
    return s.done();
}

SkillDisplayScript createSprite_1013_SkillId_1101301()
{
    return fighter1013(1101301, true, "role_1013_atk0", "role_1013_atk0_1", "role_1013_atk0_2");
}

SkillDisplayScript createSprite_1013_SkillId_1101302()
{
    return fighter1013(1101302, false, "role_1013_move", "role_1013_move1", "xt_bd_buff");
}

SkillDisplayScript createSprite_1014_SkillId_1101401()
{
    Script s(1014, 1101401, true, at(100, H / 2), 6);
    Slot a = s.effect("role_1014_atk0", at(F));
    // The second effect sits a fixed 200 to the right of F, at x = 300, whatever the stage width.
    Slot b = s.effect("role_1014_atk0_bz", at(F, 200, 0));
    s.step(0).start(a);
    s.step(1, "onSkill1101401_First").start(b);
    return s.done();
}

SkillDisplayScript createSprite_1014_SkillId_1101402()
{
    Script s(1014, 1101402, false, at(70, H / 2), 4.6f);
    SkillDisplayPoint p = at(W - 70, H / 2);
    Slot a = s.effect("role_1014_move", at(F));
    Slot b = s.effect("role_1014_move1", at(F));
    Slot c = s.effect("role_1014_move2", p);
    s.step(0).start(a);
    // F vanishes while b travels in its place. Hiding does not move F, so b can still be placed at
    // it in the same step.
    s.step(0.5f, "onSkill1101402_First").hide(F).place(b, at(F)).start(b).moveTo(b, p, 2);
    s.step(2.5f, "onSkill1101402_Second").hide(b).start(c);
    // c is shown for only 0.1 seconds, then F returns. F itself was never moved, so it reappears
    // at its starting point on the left, not at p.
    s.step(2.6f, "onSkill1101402_Third").hide(b).hide(c).show(F);
    return s.done();
}

// F stands on the left edge itself and p lies on the right edge, so the shot crosses the full
// width before both closing effects start together.
SkillDisplayScript createSprite_1015_SkillId_1101501()
{
    Script s(1015, 1101501, true, at(0, H / 2), 4);
    SkillDisplayPoint p = at(W, H / 2);
    Slot a = s.effect("role_1015_atk0", at(F));
    Slot b = s.effect("role_1015_atk0_1", p);
    Slot c = s.effect("role_1015_atk0_2", p);
    s.step(0).start(a).moveTo(a, p, 1);
    s.step(1, "onSkill1101501_First").hide(a).start(b).start(c);
    return s.done();
}

SkillDisplayScript createSprite_1015_SkillId_1101502()
{
    Script s(1015, 1101502, false, at(0, H / 2), 4);
    SkillDisplayPoint p = at(W, H / 2);
    Slot a = s.effect("role_1015_move", at(F));
    Slot b = s.effect("role_1015_move1", at(F));
    Slot c = s.effect("role_1015_move2", p);
    s.step(0).start(a);
    s.step(0.5f, "onSkill1101502_First").place(b, at(F)).start(b).moveTo(b, p, 1);
    s.step(1.5f, "onSkill1101502_Second").hide(b).start(c);
    return s.done();
}

// Fighter 1016's two skills differ only in their effects.
SkillDisplayScript fighter1016(int skill, bool first, const char* cast, const char* burst)
{
    Script s(1016, skill, first, at(W / 2, H / 2), 3.5f);
    Slot a = s.effect(cast, at(F));
    Slot b = s.effect(burst, at(F));
    s.step(0).start(a);
    s.step(0.5f, ("onSkill" + std::to_string(skill) + "_First").c_str()).start(b);
    return s.done();
}

SkillDisplayScript createSprite_1016_SkillId_1101601()
{
    return fighter1016(1101601, true, "role_1016_atk0", "role_1016_atk0_bz");
}

SkillDisplayScript createSprite_1016_SkillId_1101602()
{
    return fighter1016(1101602, false, "role_1016_move", "role_1016_move1");
}

// Fighter 1017's two skills differ only in their effects. The first effect is never started: in the
// game its actions only timed the others.
SkillDisplayScript fighter1017(int skill, bool first, const char* timer, const char* one, const char* two,
                               const char* three)
{
    const std::string id = std::to_string(skill);
    Script s(1017, skill, first, at(70, H / 3 - 20), 3);
    // The returned slot is not kept, but the node still takes slot 1, so the effects below begin
    // at slot 2.
    s.effect(timer, at(F, 0, 80));
    Slot a = s.effect(one, at(F, 0, 80));
    Slot b = s.effect(two, at(F, 0, 80));
    // This effect is raised by a further 125 times the preview scale: with S = 0.8 it sits 180
    // above F. The negative z draws it behind F and the other effects.
    Slot c = s.effect(three, at(F, 0, 80 + 125 * S)).z(-1);
    s.step(0.5f, ("onSkill" + id + "_First").c_str()).start(a);
    s.step(1.0f, ("onSkill" + id + "_Second").c_str()).start(b).start(c);
    return s.done();
}

SkillDisplayScript createSprite_1017_SkillId_1101701()
{
    return fighter1017(1101701, true, "role_1017_atk0", "role_1017_atk0_1", "role_1017_atk0_2", "role_1017_atk0_3");
}

SkillDisplayScript createSprite_1017_SkillId_1101702()
{
    return fighter1017(1101702, false, "role_1017_move", "role_1017_move1", "role_1017_move2", "role_1017_move3");
}

SkillDisplayScript createSprite_1018_SkillId_1101801()
{
    Script s(1018, 1101801, true, at(70, H / 2), 3);
    Slot a = s.effect("role_1018_atk0", at(F));
    s.step(0).start(a);
    return s.done();
}

SkillDisplayScript createSprite_1018_SkillId_1101802()
{
    Script s(1018, 1101802, false, at(70, H / 2), 1.8f);
    Slot a = s.effect("role_1018_move", at(F));
    Slot b = s.effect("role_1018_move1", at(F));
    s.step(0).start(a);
    s.step(0.8f, "onSkill1101802_First").start(b);
    return s.done();
}

SkillDisplayScript createSprite_1019_SkillId_1101901()
{
    Script s(1019, 1101901, true, at(50, H / 2), 2);
    // No step uses the target, so its slot is dropped. It must still come before the clip, whose
    // width needs TW, the width of a target declared earlier.
    s.target(at(W - TW / 2 - 10, H / 2));
    // The beam is drawn only between the fighter and the target.
    Slot clip = s.clip(at(50, 0), W - TW / 2 - 10 - 50, H).z(-1);
    // As a child of the clip the beam is placed in the clip's coordinates: x = 0 there is 50 on
    // the stage, where F stands. With W = 700 and TW = 100 the clip is 590 wide and cuts the beam
    // at 640, the target's x.
    Slot beam = s.effect("role_1019_atk0", at(0, H / 2)).on(clip);
    s.step(0).start(beam);
    return s.done();
}

SkillDisplayScript createSprite_1019_SkillId_1101902()
{
    Script s(1019, 1101902, false, at(70, H / 2), 3);
    Slot target = s.target(at(W - 70, H / 2));
    Slot a = s.effect("role_1019_move", at(F));
    Slot b = s.effect("role_1019_move1", at(target));
    s.step(0).start(a);
    s.step(1, "onSkill1101902_First").start(b);
    return s.done();
}

SkillDisplayScript createSprite_1020_SkillId_1102001()
{
    Script s(1020, 1102001, true, at(0, H / 2), 2.5f);
    Slot target = s.target(at(W, H / 2));
    Slot a = s.effect("role_1020_atk0", at(F));
    Slot b = s.effect("role_1020_atk0_1", at(F));
    Slot c = s.effect("role_1020_atk0_2", at(target));
    s.step(0).start(a).moveTo(a, at(target), 0.5f);
    // The landing plays at both ends at once: b at F and c at the target, while the shot that
    // linked them disappears.
    s.step(0.5f, "onSkill1102001_First").hide(a).start(b).start(c);
    return s.done();
}

SkillDisplayScript createSprite_1020_SkillId_1102002()
{
    Script s(1020, 1102002, false, at(0, H / 2), 2.5f);
    Slot a = s.effect("role_1020_move", at(F));
    Slot b = s.effect("role_1020_move1", at(W, H / 2));
    // figure() marks the node as deferred, so this second copy of the fighter is not on the stage
    // until the addNode step at 1.0 puts it there.
    Slot twin = s.figure(1020, at(W, H / 2));
    s.step(0).start(a);
    s.step(0.5f, "onSkill1102002_First").start(b);
    s.step(1.0f, "onSkill1102002_Second").addNode(twin);
    return s.done();
}

// Collects the scripts by fighter, first skill before second. A new script has to be listed here
// as well, or no lookup will find it.
std::vector<SkillDisplayScript> allScripts()
{
    return {
        createSprite_1001_SkillId_100101(),  createSprite_1001_SkillId_100102(),  createSprite_1002_SkillId_200101(),
        createSprite_1002_SkillId_200102(),  createSprite_1003_SkillId_300101(),  createSprite_1003_SkillId_300102(),
        createSprite_1004_SkillId_400101(),  createSprite_1004_SkillId_400102(),  createSprite_1005_SkillId_500101(),
        createSprite_1005_SkillId_500102(),  createSprite_1006_SkillId_600101(),  createSprite_1006_SkillId_600102(),
        createSprite_1007_SkillId_700101(),  createSprite_1007_SkillId_700102(),  createSprite_1008_SkillId_800101(),
        createSprite_1008_SkillId_800102(),  createSprite_1009_SkillId_1100901(), createSprite_1009_SkillId_1100902(),
        createSprite_1010_SkillId_1101001(), createSprite_1010_SkillId_1101002(), createSprite_1011_SkillId_1101101(),
        createSprite_1011_SkillId_1101102(), createSprite_1012_SkillId_1101201(), createSprite_1012_SkillId_1101202(),
        createSprite_1013_SkillId_1101301(), createSprite_1013_SkillId_1101302(), createSprite_1014_SkillId_1101401(),
        createSprite_1014_SkillId_1101402(), createSprite_1015_SkillId_1101501(), createSprite_1015_SkillId_1101502(),
        createSprite_1016_SkillId_1101601(), createSprite_1016_SkillId_1101602(), createSprite_1017_SkillId_1101701(),
        createSprite_1017_SkillId_1101702(), createSprite_1018_SkillId_1101801(), createSprite_1018_SkillId_1101802(),
        createSprite_1019_SkillId_1101901(), createSprite_1019_SkillId_1101902(), createSprite_1020_SkillId_1102001(),
        createSprite_1020_SkillId_1102002(),
    };
}

}  // namespace

// Walks the nodes in order and keeps a fighter's first appearance only. The script's own fighter
// comes first, as F is node 0; a 1011 script with a target gives 1011, 1001. Deferred figures
// count too, so their sheets are known before the step that adds them.
std::vector<int> SkillDisplayScript::sheetFighters() const
{
    std::vector<int> ids;
    for (const SkillDisplayNode& n : nodes)
        if (n.kind == SkillDisplayNode::Kind::Figure && std::find(ids.begin(), ids.end(), n.fighter) == ids.end())
            ids.push_back(n.fighter);
    return ids;
}

// The table is built on the first call and kept until the program ends. It is const, so references
// and pointers into it stay valid, which the player relies on while it runs a script.
const std::vector<SkillDisplayScript>& skillDisplayScripts()
{
    static const std::vector<SkillDisplayScript> scripts = allScripts();
    return scripts;
}

// A linear search that needs both the fighter and the skill flag to match. The result points into
// the static table, so the caller must not delete it and must check for null.
const SkillDisplayScript* findSkillDisplayScript(int fighter, bool firstSkill)
{
    for (const SkillDisplayScript& s : skillDisplayScripts())
        if (s.fighter == fighter && s.firstSkill == firstSkill) return &s;
    return nullptr;
}
