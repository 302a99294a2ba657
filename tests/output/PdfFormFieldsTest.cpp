/*
 * Checks the input rules of the form fields that go with a PDF and the value each kind hands over.
 * A field keeps its current content apart from its captured value: setValueString takes the
 * capture and getValueString returns the last one, so a change shows only after a new capture.
 */
#include "output/PdfFormFields.h"

#include <gtest/gtest.h>

TEST(PdfFormFields, TheTextFieldFilterAndLength)
{
    struct Row {
        const char* way;
        const char* type;
        QString limit;
        qint64 maxLength;
        QString input;
        bool accepted;
    };
    // A character above ASCII but within one byte, to be matched by the hex pair E9.
    const QString upper = QString(QChar(0xE9));
    // With allow and BINARY, in either case, the limit is read as hex pairs: 303132 permits the
    // characters 0, 1 and 2. An odd number of digits permits nothing but empty input. With deny,
    // the listed characters are refused one by one. The length limit holds even where no filter
    // applies, so six characters fail against 5.
    const Row rows[] = {
        {"allow", "BINARY", "303132", 100, "0120", true},
        {"allow", "binary", "303132", 100, "013", false},
        {"allow", "BINARY", "30313", 100, "0", false},
        {"allow", "BINARY", "30313", 100, "", true},
        {"allow", "BINARY", "E9", 100, upper, true},
        {"allow", "BINARY", "3g", 100, QString(QChar(0x30)), true}, // "g" counts as 0: 0x30
        {"deny", "", "<>", 100, "a<b", false},
        {"deny", "", "<>", 100, "x>", false},
        {"deny", "", "<>", 100, "abc", true},
        {"deny", "", "<>", 100, "", true},
        {"other", "", "<>", 100, "<>", true},
        {"allow", "", "", 100, "anything", true},
        {"allow", "", "abcdef", 5, "abcdef", false},
        {"allow", "", "abcdef", 5, "abcde", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 \"%4\"").arg(row.way, row.type, row.limit, row.input).toStdString());
        PdfTextField field;
        field.setLimitWay(QString::fromLatin1(row.way));
        field.setLimitType(QString::fromLatin1(row.type));
        field.setLimitVal(row.limit);
        field.setMaxLength(row.maxLength);
        EXPECT_EQ(field.ValidateInput(row.input), row.accepted);
        field.setText(row.input);
        // The form without an argument judges the field's own text, so it must agree with the
        // check of the same string. It is not compared with accepted, which also covers the
        // length.
        EXPECT_EQ(field.isDefinedLimitStrings(), field.isCanInput(row.input));
    }
}

TEST(PdfFormFields, WhatEachKindCaptures)
{
    PdfLabelField label;
    label.setText(QStringLiteral("Name"));
    label.setValueString();
    // A label has text but hands over no value, even after a capture.
    EXPECT_EQ(label.getValueString(), std::nullopt);
    EXPECT_EQ(label.UIType(), PdfFormControl::Label);

    PdfTextField text(true);
    EXPECT_EQ(text.getValueString(), std::nullopt) << "nothing before the first capture";
    text.setText(QStringLiteral("two\nlines"));
    text.setValueString();
    EXPECT_EQ(text.getValueString(), QStringLiteral("two\nlines"));
    EXPECT_TRUE(text.isMultiline());

    PdfPopUpButton popUp;
    popUp.setValueString();
    EXPECT_EQ(popUp.getValueString(), std::nullopt) << "no options, nothing captured";
    // The captured value is val, while disp is what the list shows. The first option is selected
    // without a call.
    popUp.setOptionArray({{{"val", "v0"}, {"disp", "First"}, {"refresh", ""}},
                          {{"val", "v1"}, {"disp", "Second"}, {"refresh", ""}}});
    popUp.setValueString();
    EXPECT_EQ(popUp.getValueString(), QStringLiteral("v0"));
    popUp.selectItemFromValueString(QStringLiteral("v1"));
    // An unknown value leaves the selection alone, so v1 is still captured below.
    popUp.selectItemFromValueString(QStringLiteral("none"));
    popUp.setValueString();
    EXPECT_EQ(popUp.getValueString(), QStringLiteral("v1"));
    EXPECT_EQ(popUp.itemText(1), QStringLiteral("Second"));

    PdfNumberField number;
    number.setMinValue(0, 20);
    // Lies between the 0 and 20 set above and is handed over unchanged, as decimal text.
    number.setIntValue(12);
    number.setValueString();
    EXPECT_EQ(number.getValueString(), QStringLiteral("12"));
    EXPECT_EQ(number.UIType(), PdfFormControl::Number);
}
