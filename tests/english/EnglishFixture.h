#pragma once
// The English-Russian dictionary that the build makes from mueller7-dict
// (bin/vocE-R beside the test programs), loaded once per test program, with
// English rules over it.  Tests that need it skip where it was not built.

#include <gtest/gtest.h>

#include <QFile>

#include "../platform/QtPrinters.h"
#include "english/EnglishRules.h"
#include "tests/support/TempDrive.h"

namespace quill::test {

class RealDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QFile f(QStringLiteral(QUILL_BUILT_VOC_ER));
        if (!f.open(QIODevice::ReadOnly))
            return;
        drive_ = new TempDrive;
        translation_ = new Translation(drive_->fs);
        if (!translation_->reloadBytes(f.readAll()))
            return;
        rules_ = new EnglishRules;
        rules_->sync(*translation_);
    }
    static void TearDownTestSuite() {
        delete rules_;
        delete translation_;
        delete drive_;
        rules_ = nullptr;
        translation_ = nullptr;
        drive_ = nullptr;
    }
    void SetUp() override {
        if (!translation_)
            GTEST_SKIP() << "the dictionary " QUILL_BUILT_VOC_ER " was not built (mueller7-dict is not installed)";
    }

    static TempDrive* drive_;
    static Translation* translation_;
    static EnglishRules* rules_;
};

inline TempDrive* RealDictionary::drive_ = nullptr;
inline Translation* RealDictionary::translation_ = nullptr;
inline EnglishRules* RealDictionary::rules_ = nullptr;

}  // namespace quill::test
