// The icon class against a shell that records every request: the record it hands over, the
// tip rule, and the order of deletions.

#include <gtest/gtest.h>

#include <string>

#include "cls_task_bar.h"
#include "test_doubles.h"

namespace tarnwick::tray {
namespace {

using tarnwick::testing::RecordingNotifyShell;
using tarnwick::testing::ShellRequest;

// Takes all 64 bytes by length, so the zero byte inside the field and the padding after it can be
// compared too. TipText gives only the part the user sees.
std::string Field(const NotifyIconData& data) {
    return std::string(data.szTip.data(), data.szTip.size());
}

TEST(ClsTaskBar, CreationSetsTheRecordAndAddSendsTheBlankTip) {
    RecordingNotifyShell shell;
    clsTaskBar bar(shell);
    EXPECT_EQ(bar.CallbackMessage(), 1793);
    bar.hWnd(4242);
    bar.AddIconToTray(77, 1);
    ASSERT_EQ(shell.requests.size(), 1u);
    const ShellRequest& add = shell.requests[0];
    EXPECT_EQ(add.message, shell::NimAdd);
    // Six fields of four bytes and the 64-byte tip make 6 * 4 + 64 = 88.
    EXPECT_EQ(add.data.cbSize, 88u);
    EXPECT_EQ(add.data.hWnd, 4242u);
    EXPECT_EQ(add.data.uID, 1u);
    EXPECT_EQ(add.data.uFlags, 7u);
    EXPECT_EQ(add.data.uCallbackMessage, 1793u);
    EXPECT_EQ(add.data.hIcon, 77u);
    EXPECT_EQ(Field(add.data), std::string(64, ' '));
    EXPECT_EQ(bar.CallbackMessage(), 1793);
}

TEST(ClsTaskBar, TipsAreCutAtSixtyThreeShownCharacters) {
    const std::string sixtyThree(63, 'a');
    struct Case {
        std::string tip;
        std::string field;  // the 64 bytes handed to the shell
        std::string shown;
    };
    // A short tip is followed by one zero byte and then spaces up to 64: 12 characters, 1 zero and
    // 51 spaces. From 64 characters on, the last byte holds a character and no zero is left, so
    // TipText has to stop at 63 by itself.
    const Case cases[] = {
        {"Tarnwick 3.5", std::string("Tarnwick 3.5") + '\0' + std::string(51, ' '), "Tarnwick 3.5"},
        {"", std::string(1, '\0') + std::string(63, ' '), ""},
        {sixtyThree, sixtyThree + '\0', sixtyThree},
        {sixtyThree + "b", sixtyThree + "b", sixtyThree},
        {sixtyThree + "bcd", sixtyThree + "b", sixtyThree},
        // The field holds the system's code page: one byte for the e with the acute accent.
        {"Caf\xC3\xA9", std::string("Caf\xE9") + '\0' + std::string(59, ' '), "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // A new shell and a new bar for each case leave no bytes of the previous tip in the
        // padding, and make request 0 the one under test.
        RecordingNotifyShell shell;
        clsTaskBar bar(shell);
        bar.ChangeTip(c.tip, 3);
        ASSERT_EQ(shell.requests.size(), 1u);
        const ShellRequest& modify = shell.requests[0];
        EXPECT_EQ(modify.message, shell::NimModify) << c.tip;
        EXPECT_EQ(modify.data.uFlags, 4u) << c.tip;
        EXPECT_EQ(modify.data.uID, 3u) << c.tip;
        EXPECT_EQ(Field(modify.data), c.field) << c.tip;
        EXPECT_EQ(TipText(modify.data.szTip), c.shown) << c.tip;
    }
}

// One record lives as long as the object and each call changes only its own fields. The deletion
// therefore still carries the window, icon and tip set before it, along with the flags of the last
// call that set them.
TEST(ClsTaskBar, EachCallKeepsWhatTheOthersSet) {
    RecordingNotifyShell shell;
    clsTaskBar bar(shell);
    bar.hWnd(9);
    bar.AddIconToTray(5, 1);
    bar.ChangeTip("Tarnwick 3.5", 1);
    bar.DeleteIcon(2);
    ASSERT_EQ(shell.requests.size(), 3u);
    // This refers to an entry inside the recorder's list, so it is read before the next call adds
    // another request.
    const NotifyIconData& deletion = shell.requests[2].data;
    EXPECT_EQ(shell.requests[2].message, shell::NimDelete);
    EXPECT_EQ(deletion.uID, 2u);
    EXPECT_EQ(deletion.uFlags, 4u);  // left by ChangeTip
    EXPECT_EQ(deletion.hIcon, 5u);
    EXPECT_EQ(deletion.hWnd, 9u);
    EXPECT_EQ(TipText(deletion.szTip), "Tarnwick 3.5");
    // Adding again puts every field back into the request.
    bar.AddIconToTray(6, 1);
    EXPECT_EQ(shell.requests[3].data.uFlags, 7u);
}

TEST(ClsTaskBar, DeleteAllIconsDeletesEveryIdentifierInRisingOrder) {
    struct Case {
        std::int16_t count;
        std::vector<std::uint32_t> ids;
    };
    // Identifiers run from 1 up to the count. A count of zero or below sends no request at all.
    for (const Case& c : {Case{0, {}}, Case{-2, {}}, Case{3, {1, 2, 3}}}) {
        RecordingNotifyShell shell;
        clsTaskBar bar(shell);
        bar.DeleteAllIcons(c.count);
        std::vector<std::uint32_t> ids;
        for (const ShellRequest& r : shell.requests) {
            EXPECT_EQ(r.message, shell::NimDelete);
            ids.push_back(r.data.uID);
        }
        EXPECT_EQ(ids, c.ids) << c.count;
    }
}

TEST(ClsTaskBar, TaskbarExistsAsksForThePositionWithTheRecordSize) {
    RecordingNotifyShell shell;
    clsTaskBar bar(shell);
    EXPECT_EQ(bar.TaskbarExists(), 1u);
    // The answer follows the shell at each call and is not remembered from the first one. Asking
    // also leaves the icon requests untouched.
    shell.taskbar = false;
    EXPECT_EQ(bar.TaskbarExists(), 0u);
    ASSERT_EQ(shell.appBarRequests.size(), 2u);
    EXPECT_EQ(shell.appBarRequests[0], std::make_pair(shell::AbmGetTaskBarPos, 36u));
    EXPECT_TRUE(shell.requests.empty());
}

}  // namespace
}  // namespace tarnwick::tray
