// The mouse driver: reset, press counters, motion counters; no driver; and
// pending mouse input at the idle point.
#include "probe.h"

#include <gtest/gtest.h>

namespace dayview_test {
namespace {

using testbed::Button;
using testbed::Stop;

constexpr uint8_t mouse = 0x33;

// The reset takes the press counts but not the motion counted before it.
TEST(TestbedMouse, ResetAnswersAnInstalledDriverWithTwoButtonsAndKeepsTheMotion) {
    Probe probe;
    probe.machine.move(-4, 30);
    probe.machine.press(Button::left);
    probe.call(mouse, {.ax = 0x0000});
    EXPECT_EQ(probe.answer().ax, 0xFFFF);
    EXPECT_EQ(probe.answer().bx, 2);
    probe.call(mouse, {.ax = 0x0005, .bx = 0});
    EXPECT_EQ(probe.answer().bx, 0);
    probe.call(mouse, {.ax = 0x000B});
    EXPECT_EQ(int16_t(probe.answer().cx), -4);
    EXPECT_EQ(int16_t(probe.answer().dx), 30);
}

TEST(TestbedMouse, PressCountersResetByEachQueryAndTheStateNow) {
    Probe probe;
    testbed::Machine& m = probe.machine;
    m.move(40, -20);
    m.press(Button::left);
    probe.call(mouse, {.ax = 0x0005, .bx = 0});
    EXPECT_EQ(probe.answer().ax, 1) << "left down now";
    EXPECT_EQ(probe.answer().bx, 1);
    EXPECT_EQ(probe.answer().cx, 360);
    EXPECT_EQ(probe.answer().dx, 80);
    probe.call(mouse, {.ax = 0x0005, .bx = 0});
    EXPECT_EQ(probe.answer().bx, 0);
    m.release(Button::left);
    for (int i = 0; i < 3; ++i) {
        m.press(Button::left);
        m.release(Button::left);
    }
    m.press(Button::right);
    probe.call(mouse, {.ax = 0x0005, .bx = 0});
    EXPECT_EQ(probe.answer().ax, 2) << "only the right button is down";
    EXPECT_EQ(probe.answer().bx, 3);
    probe.call(mouse, {.ax = 0x0005, .bx = 1});
    EXPECT_EQ(probe.answer().bx, 1);
}

TEST(TestbedMouse, MotionCountersSignedDownPositiveResetByEachRead) {
    Probe probe;
    probe.machine.move(5, -11);
    probe.machine.move(-2, 0);
    probe.call(mouse, {.ax = 0x000B});
    EXPECT_EQ(int16_t(probe.answer().cx), 3);
    EXPECT_EQ(int16_t(probe.answer().dx), -11);
    probe.call(mouse, {.ax = 0x000B});
    EXPECT_EQ(probe.answer().cx, 0);
    EXPECT_EQ(probe.answer().dx, 0);
}

TEST(TestbedMouse, WithoutADriver) {
    Probe bare({.mouse = testbed::MouseDriver::bare_iret});
    const testbed::RunResult reset = bare.call(mouse, {.ax = 0x0000, .bx = 0x1234});
    EXPECT_EQ(reset.stop, Stop::idle);
    EXPECT_EQ(bare.answer().ax, 0) << "the IRET leaves the registers alone";
    EXPECT_EQ(bare.answer().bx, 0x1234);
    Probe null({.mouse = testbed::MouseDriver::null_vector});
    const testbed::RunResult crash = null.call(mouse, {.ax = 0x0000});
    EXPECT_EQ(crash.stop, Stop::crashed);
    EXPECT_NE(crash.detail.find("null vector"), std::string::npos) << crash.detail;
}

TEST(TestbedMouse, FunctionsNotInTheTableStopTheRun) {
    Probe probe;
    EXPECT_EQ(probe.call(mouse, {.ax = 0x0001}).detail, "int 33h AX=0001h not served");
}

// A program that polls the keyboard and asks the driver sees the pending
// press; one that polls the keyboard alone is idle all the same, and so is
// every program when no driver is installed.
TEST(TestbedMouse, PendingInputKeepsAPollingProgramRunningUntilItIsRead) {
    Probe asks;
    asks.machine.press(Button::left);
    EXPECT_EQ(asks.request(Probe::Op::poll, {.cx = 1}).stop, Stop::idle);
    EXPECT_EQ(asks.answer().ax, 'M');

    Probe keyboard_only;
    keyboard_only.machine.move(0, 30);
    EXPECT_EQ(keyboard_only.request(Probe::Op::poll, {.cx = 0}).stop, Stop::idle);
    keyboard_only.machine.key('k');
    keyboard_only.machine.run();
    EXPECT_EQ(keyboard_only.answer().ax, 'k');

    Probe no_driver({.mouse = testbed::MouseDriver::bare_iret});
    no_driver.machine.press(Button::left);
    EXPECT_EQ(no_driver.request(Probe::Op::poll, {.cx = 0}).stop, Stop::idle);
}

}  // namespace
}  // namespace dayview_test
