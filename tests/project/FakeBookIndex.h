/*
 * Answers book index questions from values a test has set, so that project code can run without a
 * catalogue file. A test fills the template held by the services object; a new reader is a copy of
 * it, returns those values and records what it was asked. Because readers are copies, their
 * records do not show up in the template, and later changes to the template reach only readers
 * made after them. Storing the chosen defaults is the one call that reaches outside the reader,
 * into the user defaults shared by the process.
 */
#pragma once

#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "project/ProjectBookIndexServices.h"
#include "settings/SettingsKeys.h"

// A book index without a file: the lists and answers the test puts in.
class FakeBookIndexReader : public ProjectBookIndexReader {
public:
    // Nothing is opened: the arguments are kept for the test to compare, and the result is
    // whatever m_readable says. The lists stay as the test set them even when the read is reported
    // as failed.
    bool ReadXMLFile(const QString& path, const std::string& bookTypeCode, const std::string& sizeCode) override
    {
        m_readPath = path;
        m_readType = bookTypeCode;
        m_readSize = sizeCode;
        return m_readable;
    }
    bool isHidden() const override { return m_hidden; }
    bool isMessage() const override { return m_message; }
    QString openMessage() const override { return m_openMessage; }
    bool isConvert() const override { return m_convert; }
    QVariantList bookTypes() const override { return m_bookTypes; }
    QVariantList sizeGroups() const override { return m_sizeGroups; }
    QVariantList pageGroups() const override { return m_pageGroups; }
    QVariantList finishGroups() const override { return m_finishGroups; }
    QVariantList colorSpaceGroups() const override { return m_colorSpaceGroups; }
    QString GetBookSpecFilePath(const CBookInfo&) const override { return m_bookSpecFilePath; }
    QVariantMap GetSpecPageInfo(const QString&, const QString& pageFileId) const override
    {
        // An id the test did not enter yields an empty map, since an invalid variant converts to
        // one.
        return m_specPages.value(pageFileId).toMap();
    }
    std::optional<QVariantList> ReadConvRuleInfo(const CBookInfo&) const override { return m_convRules; }
    // As the catalogue's reader does: the attributes replace "BookAttributes"
    // whole, and the book spec path (when the test gives one) is stored.
    void setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue& size, const TTKRXMLValue& page,
                        const TTKRXMLValue& finish, const TTKRColorSpace& colorSpace) override
    {
        m_userDefault = {bookType, size, page, finish, colorSpace};
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        // Without a path the stored value is left alone, so one written earlier in the same
        // process remains visible.
        if (!m_bookSpecFilePath.isEmpty())
            defaults.setValue(settings::kBookSpecFilePath, m_bookSpecFilePath);
        QVariantMap attributes;
        // An empty code means no choice, and both keys are then left out even if raw holds text.
        // As the new map replaces the stored one, an earlier choice for that attribute disappears
        // with it.
        const auto chosen = [&](const TTKRXMLValue& value, const QString& valueKey, const QString& codeKey) {
            if (!value.code.empty()) {
                attributes.insert(valueKey, QString::fromStdString(value.raw));
                attributes.insert(codeKey, QString::fromStdString(value.code));
            }
        };
        chosen(bookType, settings::kBookTypeValue, settings::kBookTypeKey);
        chosen(size, settings::kSizeValue, settings::kSizeKey);
        chosen(page, settings::kPageValue, settings::kPageKey);
        chosen(finish, settings::kFinishValue, settings::kFinishKey);
        // A colour space carries a file as well as value and code, so it cannot go through the
        // lambda above.
        if (!colorSpace.code.empty()) {
            attributes.insert(settings::kColorSpaceValue, QString::fromStdString(colorSpace.raw));
            attributes.insert(foundation::kColorSpaceKey, QString::fromStdString(colorSpace.code));
            attributes.insert(foundation::kColorSpaceFile, QString::fromStdString(colorSpace.file));
        }
        defaults.setValue(foundation::kBookAttributes, attributes);
        defaults.synchronize();
    }

    // What the test sets.
    bool m_readable = true;
    bool m_hidden = false, m_message = false, m_convert = false;
    QString m_openMessage;
    QVariantList m_bookTypes, m_sizeGroups, m_pageGroups, m_finishGroups, m_colorSpaceGroups;
    QString m_bookSpecFilePath;
    QVariantMap m_specPages; // page file id -> page information
    // Unset and an empty list are different answers, and a reader starts out unset.
    std::optional<QVariantList> m_convRules;

    // What the reader was asked.
    QString m_readPath;
    std::string m_readType, m_readSize;
    // The fields stand in the order in which setUserDefault lists its arguments. The first four
    // share a type, so a changed order would still compile and mix them up.
    struct UserDefault {
        TTKRXMLValue bookType, size, page, finish;
        TTKRColorSpace colorSpace;
    };
    std::optional<UserDefault> m_userDefault;
};

// Makes readers that start as a copy of the template.
class FakeBookIndexServices : public ProjectBookIndexServices {
public:
    std::unique_ptr<ProjectBookIndexReader> newBookIndexReader() const override
    {
        ++m_made;
        auto reader = std::make_unique<FakeBookIndexReader>(m_template);
        // This flag overrides the template's own, so setting m_template.m_readable has no effect
        // on readers made here.
        reader->m_readable = m_readable;
        return reader;
    }

    FakeBookIndexReader m_template;
    bool m_readable = true;
    // Counted inside a const method, hence mutable.
    mutable int m_made = 0;
};
