/*
 * Tests zu::createEffectInstance, which builds an effect of a given type for a host callback and
 * returns its AEffect record. Counted tracks live instances and close() calls in static counters,
 * and Unbuildable throws from its constructor. RecordingCallback acts as the host, logging each
 * call and giving the fixed answer set by reset(). The tests expect a version query with a null
 * record to be the only callback during creation, null for a missing callback, a zero version or a
 * throwing constructor, and effClose to both call close() and destroy the instance.
 */
#include <gtest/gtest.h>

#include <new>

#include "entry.h"
#include "recording_callback.h"
#include "test_effect.h"

namespace {

struct Counted : PlainEffect {
    explicit Counted(audioMasterCallback audioMaster) : PlainEffect(audioMaster) { ++alive; }
    ~Counted() override { --alive; }
    void close() override { ++closes; }
    // Static inline counters are shared by all instances and carry over between tests, so alive
    // only returns to zero if every instance built is destroyed, which each test checks.
    static inline int alive = 0;
    static inline int closes = 0;
};

struct Unbuildable : PlainEffect {
    explicit Unbuildable(audioMasterCallback audioMaster) : PlainEffect(audioMaster) {
        // Throwing bad_alloc from the constructor lets the test check that creation turns the
        // exception into a null result instead of letting it escape.
        throw std::bad_alloc();
    }
};

TEST(Entry, RefusesWhenTheHostAnswersVersionZero) {
    // Answering 0 to every callback makes the host report version zero, which creation is expected
    // to refuse after that one query, leaving no instance alive.
    RecordingCallback::reset(0);
    EXPECT_EQ(zu::createEffectInstance<Counted>(RecordingCallback::callback), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    ASSERT_EQ(RecordingCallback::calls.size(), 1u);
    EXPECT_EQ(RecordingCallback::calls[0].effect, nullptr);
    EXPECT_EQ(RecordingCallback::calls[0].opcode, audioMasterVersion);
}

TEST(Entry, RefusesWithoutACallback) {
    EXPECT_EQ(zu::createEffectInstance<Counted>(nullptr), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Entry, AskForTheVersionFirstWithANullRecord) {
    RecordingCallback::reset(2400);
    AEffect* e = zu::createEffectInstance<Counted>(RecordingCallback::callback);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(RecordingCallback::calls.size(), 1u);
    const CallbackCall& c = RecordingCallback::calls[0];
    EXPECT_EQ(c.effect, nullptr);
    EXPECT_EQ(c.opcode, audioMasterVersion);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(c.ptr, nullptr);
    EXPECT_EQ(c.opt, 0.0f);
    // effClose destroys the instance, so Counted::alive is back at zero for later tests.
    e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

TEST(Entry, AFailedConstructionGivesNull) {
    RecordingCallback::reset(2400);
    EXPECT_EQ(zu::createEffectInstance<Unbuildable>(RecordingCallback::callback), nullptr);
}

TEST(Entry, EachCallMakesAnIndependentInstanceAndCloseDestroysIt) {
    // Any nonzero version is accepted here; 2 is enough to pass the version check.
    RecordingCallback::reset(2);
    Counted::closes = 0;
    AEffect* a = zu::createEffectInstance<Counted>(RecordingCallback::callback);
    AEffect* b = zu::createEffectInstance<Counted>(RecordingCallback::callback);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Counted::alive, 2);
    // Program 3 set on a must not show on b, which still reports its starting program 0, so the
    // two records belong to separate objects.
    a->dispatcher(a, effSetProgram, 0, 3, nullptr, 0.0f);
    EXPECT_EQ(a->dispatcher(a, effGetProgram, 0, 0, nullptr, 0.0f), 3);
    EXPECT_EQ(b->dispatcher(b, effGetProgram, 0, 0, nullptr, 0.0f), 0);
    // effClose is expected to return 1, call close() once and delete the object, so alive drops
    // from 2 to 1.
    EXPECT_EQ(a->dispatcher(a, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(Counted::closes, 1);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(b->dispatcher(b, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(Counted::alive, 0);
}

// Overrides the operations an AEffect exposes as plain function pointers and records their
// arguments, so the test can check that each pointer reaches the C++ virtual with the same values.
struct Forwarded : PlainEffect {
    using PlainEffect::PlainEffect;
    void process(float** in, float** out, VstInt32 n) override { log = {"process", in, out, n}; }
    void processReplacing(float** in, float** out, VstInt32 n) override {
        log = {"replacing", in, out, n};
    }
    void setParameter(VstInt32 index, float value) override { params[index] = value; }
    // Adding 1 tells the result apart from the stored value: storing 0.25 at index 2 must read
    // back as 1.25.
    float getParameter(VstInt32 index) override { return params[index] + 1.0f; }
    struct Log {
        const char* what;
        float** in;
        float** out;
        VstInt32 frames;
    } log{};
    float params[4] = {};
};

TEST(Entry, TheRecordsFunctionsReachTheVirtualOperations) {
    // Built without a callback, since only the record's function pointers are exercised here.
    Forwarded effect;
    AEffect* r = effect.getAeffect();
    float* in[2] = {};
    float* out[2] = {};
    r->process(r, in, out, 17);
    EXPECT_STREQ(effect.log.what, "process");
    EXPECT_EQ(effect.log.in, in);
    EXPECT_EQ(effect.log.out, out);
    EXPECT_EQ(effect.log.frames, 17);
    r->processReplacing(r, in, out, 5);
    EXPECT_STREQ(effect.log.what, "replacing");
    EXPECT_EQ(effect.log.frames, 5);
    r->setParameter(r, 2, 0.25f);
    EXPECT_EQ(effect.params[2], 0.25f);
    EXPECT_EQ(r->getParameter(r, 2), 1.25f);
}

} // namespace
