// Concrete effects for testing the base class.
#pragma once

#include <gmock/gmock.h>

#include "audioeffect.h"

// The smallest effect: every operation keeps the base behaviour.
class PlainEffect : public AudioEffect {
public:
    // Both arguments default so a test can build one with no host callback; 16 programs and 4
    // parameters match RecordingEffect.
    explicit PlainEffect(audioMasterCallback audioMaster = nullptr, VstInt32 programs = 16,
                         VstInt32 params = 4)
        : AudioEffect(audioMaster, programs, params) {}
    // An empty process is the only override, so every other operation runs the base code.
    void process(float**, float**, VstInt32) override {}
    using AudioEffect::curProgram;
    using AudioEffect::editor;
};

// Records which virtual operations the dispatcher calls.
class RecordingEffect : public AudioEffect {
public:
    // Built with no host callback and the same 16 programs and 4 parameters as PlainEffect's
    // defaults.
    RecordingEffect() : AudioEffect(nullptr, 16, 4) {}
    // Each MOCK_METHOD replaces a virtual with a gMock mock, so a test can set expectations on
    // which operation the dispatcher reaches and with which arguments.
    MOCK_METHOD(void, process, (float**, float**, VstInt32), (override));
    MOCK_METHOD(void, open, (), (override));
    MOCK_METHOD(void, close, (), (override));
    MOCK_METHOD(VstInt32, getProgram, (), (override));
    MOCK_METHOD(void, setProgram, (VstInt32), (override));
    MOCK_METHOD(void, setProgramName, (char*), (override));
    MOCK_METHOD(void, getProgramName, (char*), (override));
    MOCK_METHOD(void, getParameterLabel, (VstInt32, char*), (override));
    MOCK_METHOD(void, getParameterDisplay, (VstInt32, char*), (override));
    MOCK_METHOD(void, getParameterName, (VstInt32, char*), (override));
    MOCK_METHOD(float, getVu, (), (override));
    MOCK_METHOD(void, setSampleRate, (float), (override));
    MOCK_METHOD(void, setBlockSize, (VstInt32), (override));
    MOCK_METHOD(void, suspend, (), (override));
    MOCK_METHOD(void, resume, (), (override));
    MOCK_METHOD(void, setParameter, (VstInt32, float), (override));
};
