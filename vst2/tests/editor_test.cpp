/*
 * Tests the editor base class's deferred updates and its ownership by the effect. UpdateCounter
 * counts update() calls, can post another update from inside update(), and bumps a counter the
 * test owns when it is destroyed, so a test can see when the effect deletes it. The tests expect
 * postUpdate() only to mark work as pending, idle() to run at most one update per call however
 * many posts came first, and the effect rather than effEditClose to delete its editor.
 */
#include <gtest/gtest.h>

#include "aeffeditor.h"
#include "test_effect.h"

namespace {

class UpdateCounter : public AEffEditor {
public:
    // Registering itself hands the editor to the effect, which the last test expects to delete it;
    // that is why the tests create editors with new and never delete them.
    UpdateCounter(AudioEffect* effect, int* destroyed) : AEffEditor(effect), destroyed(destroyed) {
        effect->setEditor(this);
    }
    ~UpdateCounter() override { ++*destroyed; }
    void update() override {
        ++updates;
        // Posting from inside update() stands for an editor whose state changes while it redraws;
        // the second test expects exactly one further update from it.
        if (postDuringUpdate) postUpdate();
    }
    int updates = 0;
    bool postDuringUpdate = false;
    // Points at a counter the test owns, so the count can still be read after the editor is gone.
    int* destroyed;
};

TEST(EditorBase, IdleRunsOneUpdateForAnyNumberOfPosts) {
    int destroyed = 0;
    PlainEffect effect;
    auto* editor = new UpdateCounter(&effect, &destroyed);
    editor->idle();
    EXPECT_EQ(editor->updates, 0);
    editor->postUpdate();
    editor->postUpdate();
    editor->idle();
    EXPECT_EQ(editor->updates, 1);
    editor->idle();
    EXPECT_EQ(editor->updates, 1);
}

// Trace: the post makes the first idle run update 1, which posts again; the second idle runs
// update 2 with posting off, and the third finds nothing pending, so the count stays 2.
TEST(EditorBase, APostDuringUpdateLeadsToOneMoreUpdate) {
    int destroyed = 0;
    PlainEffect effect;
    auto* editor = new UpdateCounter(&effect, &destroyed);
    editor->postDuringUpdate = true;
    editor->postUpdate();
    editor->idle();
    editor->postDuringUpdate = false;
    editor->idle();
    editor->idle();
    EXPECT_EQ(editor->updates, 2);
}

TEST(EditorBase, BaseRectAndOpen) {
    PlainEffect effect;
    AEffEditor editor(&effect);
    ERect dummy{};
    ERect* rect = &dummy;
    // The base getRect is expected to return 0 and overwrite the pointer with null; seeding it
    // with a real rect shows that the write happened.
    EXPECT_EQ(editor.getRect(&rect), 0);
    EXPECT_EQ(rect, nullptr);
    int window = 0;
    EXPECT_EQ(editor.open(&window), 0);
    editor.close();
}

TEST(EditorBase, SetEditorSetsAndClearsOnlyTheEditorFlag) {
    PlainEffect effect;
    effect.hasVu(true);
    AEffEditor editor(&effect);
    effect.setEditor(&editor);
    // hasVu is set first so the test can see setEditor change only effFlagsHasEditor and leave the
    // other bits in place.
    EXPECT_EQ(effect.getAeffect()->flags, effFlagsHasEditor | effFlagsHasVu);
    effect.setEditor(nullptr);
    EXPECT_EQ(effect.getAeffect()->flags, effFlagsHasVu);
}

// Closing must not delete the editor: destroyed stays 0 until the effect leaves scope at the
// closing brace.
TEST(EditorBase, TheEffectDestroysItsEditorOnceAndClosingDoesNot) {
    int destroyed = 0;
    {
        PlainEffect effect;
        new UpdateCounter(&effect, &destroyed);
        effect.dispatcher(effEditOpen, 0, 0, nullptr, 0.0f);
        effect.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
