#pragma once
// A small English-Russian dictionary on a temporary drive, for the word
// forms, coverage and study card tests.

#include <gtest/gtest.h>

#include <QStringList>

#include "dictionary/Translation.h"
#include "tests/support/TempDrive.h"
#include "tests/support/VocBytes.h"

namespace quill::test {

class LearnerDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        // Sorted as the lookup searches; "cat" twice, so its translation
        // joins two entries over a line break.
        const QStringList lines = {
            "bank I\tn берег", "bank II\tn банк",  "book\tn книга",   "cat\tn кошка",
            "cat\tn кот",      "dog\tn собака",    "e-mail\tn почта", "quick\ta быстрый",
            "run\tv бежать",   "story\tn рассказ", "walk\tv ходить",
        };
        drive.writeProgramFile(QStringLiteral("vocE-R"), vocBytes(lines));
        ASSERT_TRUE(translation.LoadVocFile(QStringLiteral("\\vocE-R")));
    }

    TempDrive drive;
    Translation translation{drive.fs};
};

}  // namespace quill::test
