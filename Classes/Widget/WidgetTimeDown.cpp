/*
 * Counts from one number to another, shows the current value in a label and calls the delegate on
 * arrival. Step formats move by one each tick; the others glide over the whole distance within a
 * single tick. fromValue is the current value, not the original start, and elapsedMs holds the
 * time within the tick. update() advances the count while the node is on stage, and onExit and
 * onEnter bridge the time it was away.
 */
#include "Widget/WidgetTimeDown.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/render/Label.h"

WidgetTimeDown* WidgetTimeDown::create(int from, int to, int tickSeconds, int format, int fontSize,
                                       const engine::Color4B& color)
{
    return engine::createAutoreleased<WidgetTimeDown>(from, to, tickSeconds, format, fontSize, color);
}

WidgetTimeDown* WidgetTimeDown::create()
{
    return engine::createAutoreleased<WidgetTimeDown>();
}

// Stamped at construction, so the time before the first onEnter counts as time away.
WidgetTimeDown::WidgetTimeDown() : exitTime(engine::clock().monotonicSeconds()) {}

bool WidgetTimeDown::init()
{
    return engine::Node::init();
}

bool WidgetTimeDown::init(int from, int to, int tick, int textFormat, int fontSize, const engine::Color4B& color)
{
    if (!engine::Node::init()) return false;
    fromValue = from;
    toValue = to;
    tickSeconds = tick;
    format = textFormat;
    countDown = to < from;
    // Widened before subtracting, since the difference of two ints may not fit an int.
    distance = static_cast<int>(std::llabs(static_cast<long long>(from) - to));
    label = engine::Label::createWithTTF(formatValue(from, format), "fonts/FZY3JW.TTF", static_cast<float>(fontSize));
    if (!label) return false;
    label->setTextColor(color);
    addChild(label);
    setContentSize(label->getContentSize());
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return true;
}

void WidgetTimeDown::setDelegate(GameDelegateBase* replacement)
{
    delegate.set(replacement);
}

void WidgetTimeDown::setFrom(int value)
{
    // Direction and distance are worked out again and the elapsed time cleared, so that
    // interpolation begins at the new value.
    fromValue = value;
    countDown = toValue < value;
    distance = static_cast<int>(std::llabs(static_cast<long long>(value) - toValue));
    elapsedMs = 0;
}

// 3725 reads "01:02:05" in FORMAT_HMS, "1:2:5" in FORMAT_SHORT, "62:05" in FORMAT_MINUTES and
// "3725" otherwise.
std::string WidgetTimeDown::formatValue(int value, int textFormat)
{
    char text[48];
    int h = value / 3600, m = value % 3600 / 60, s = value % 60;
    switch (textFormat) {
    case FORMAT_HMS:
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
        break;
    case FORMAT_SHORT:
        if (h >= 1) {
            std::snprintf(text, sizeof text, "%d:%d:%d", h, m, s);
        } else if (m > 0) {
            std::snprintf(text, sizeof text, "%d:%d", m, s);
        } else {
            std::snprintf(text, sizeof text, "%d", s);
        }
        break;
    case FORMAT_MINUTES:
        std::snprintf(text, sizeof text, "%02d:%02d", value / 60, value % 60);
        break;
    default:
        std::snprintf(text, sizeof text, "%d", value);
        break;
    }
    return text;
}

bool WidgetTimeDown::reachedTarget() const
{
    // Compares by direction rather than for equality, so a value beyond the target also counts;
    // equal ends count as reached at once.
    return countDown ? fromValue <= toValue : fromValue >= toValue;
}

int WidgetTimeDown::interpolatedValue() const
{
    double total = static_cast<double>(tickSeconds) * 1000.0;
    if (total <= 0) return toValue;
    // Past the end of the tick the value rests on the target rather than overshooting it.
    double left = total - (elapsedMs < total ? elapsedMs : total);
    // Measured back from the target: from 100 to 0 in 10 s, after 2.5 s the offset is 75 and the
    // value 75; from 0 to 100 it is 100 - 75 = 25.
    double offset = static_cast<double>(distance) * left / total;
    return static_cast<int>(countDown ? toValue + offset : toValue - offset);
}

void WidgetTimeDown::finish()
{
    // Updates stop before the delegate runs, and each caller returns straight after finish(),
    // touching nothing once the delegate has had control.
    unscheduleUpdate();
    delegate.invoke(this);
}

void WidgetTimeDown::refreshText()
{
    if (label) label->setString(formatValue(fromValue, format));
}

void WidgetTimeDown::fitToLabel()
{
    // Only a change of width resizes the node and centres the label again.
    if (!label || label->getContentSize().width == getContentSize().width) return;
    setContentSize(label->getContentSize());
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void WidgetTimeDown::update(float dt)
{
    // Time spent paused is not added to elapsedMs.
    if (paused || !label) return;
    if (reachedTarget()) {
        finish();
        return;
    }
    float tickMs = static_cast<float>(tickSeconds) * 1000.0f;
    if (isStepFormat()) {
        elapsedMs += dt * 1000.0f;
        if (elapsedMs < tickMs) return;
        // The remainder carries over, so frame times do not slow the count: 1016 ms with a
        // one-second tick leaves 16. One call makes at most one step, and a step onto the target
        // is shown before the next update finishes.
        elapsedMs -= tickMs;
        fromValue += countDown ? -1 : 1;
        refreshText();
    } else if (elapsedMs >= tickMs) {
        fromValue = toValue;
        refreshText();
        fitToLabel();
        finish();
        return;
    } else {
        elapsedMs += dt * 1000.0f;
        fromValue = interpolatedValue();
        refreshText();
    }
    fitToLabel();
}

void WidgetTimeDown::onEnter()
{
    engine::Node::onEnter();
    // Scheduled before the catch-up below, because finish() must be able to cancel it.
    scheduleUpdate();
    if (!label || exitTime < 0) return;
    // Elapsed time, so that a date changed meanwhile neither skips nor freezes the count.
    int64_t away = static_cast<int64_t>(engine::clock().monotonicSeconds() - exitTime);
    if (away < 0) away = 0;
    // Marks the time away as used; onExit sets it again.
    exitTime = -1.0;
    if (isStepFormat()) {
        // Counting down from 30 to 0, 12 seconds away give 18, and 40 seconds pass the target and
        // finish. The sum is wider than int so that a long absence cannot overflow it.
        long long moved = static_cast<long long>(fromValue) + (countDown ? -away : away);
        bool passed = countDown ? moved <= toValue : moved >= toValue;
        if (passed) {
            fromValue = toValue;
            finish();
            return;
        }
        fromValue = static_cast<int>(moved);
        refreshText();
    } else {
        // Time away joins the time already run: 4 s plus 3 s of a 10 s glide from 100 to 0 shows
        // 30.
        elapsedMs += static_cast<float>(away) * 1000.0f;
        if (elapsedMs >= static_cast<float>(tickSeconds) * 1000.0f) {
            fromValue = toValue;
            refreshText();
            fitToLabel();
            finish();
            return;
        }
        fromValue = interpolatedValue();
        refreshText();
    }
    fitToLabel();
}

void WidgetTimeDown::onExit()
{
    unscheduleUpdate();
    // The next onEnter measures the absence from this moment.
    exitTime = engine::clock().monotonicSeconds();
    engine::Node::onExit();
}
