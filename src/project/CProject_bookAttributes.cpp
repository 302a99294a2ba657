#include "project/CProject.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/UserDefaults.h"
#include "project/EngineUtil.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectKeys.h"
#include "settings/SettingsKeys.h"

#include <initializer_list>

namespace {

std::string utf8(const QVariant& value)
{
    return value.toString().toStdString();
}

// An index code names the stored code when both agree but for ASCII case.
bool sameCode(const QString& indexCode, const std::string& code)
{
    return project::Util::CompareNoCase(indexCode.toStdString(), code);
}

// Only these exact capitals stand for every value; "all" is an ordinary code.
bool isAllCodes(const QString& indexCode)
{
    return indexCode == project::kAllCodes;
}

// A group's code list admits a code listed in it, or every code with "ALL".
bool admits(const QVariantMap& group, const QString& listKey, const std::string& code)
{
    const QStringList codes = group.value(listKey).toStringList();
    return std::any_of(codes.cbegin(), codes.cend(),
                       [&](const QString& listed) { return isAllCodes(listed) || sameCode(listed, code); });
}

struct Scope {
    const QString& listKey;
    const std::string& code;
};

// The first group that admits every code of the scope; nullopt when none does.
std::optional<QVariantMap> firstAdmittingGroup(const QVariantList& groups, std::initializer_list<Scope> scope)
{
    for (const QVariant& item : groups) {
        const QVariantMap group = item.toMap();
        if (std::all_of(scope.begin(), scope.end(), [&](const Scope& s) { return admits(group, s.listKey, s.code); }))
            return group;
    }
    return std::nullopt;
}

// The first entry of the group's set whose code is the given one, or "ALL"
// when that may stand for it.
std::optional<QVariantMap> firstEntry(const QVariantMap& group, const QString& setKey, const QString& codeKey,
                                      const std::string& code, bool acceptAll)
{
    for (const QVariant& item : group.value(setKey).toList()) {
        const QVariantMap entry = item.toMap();
        const QString entryCode = entry.value(codeKey).toString();
        if (sameCode(entryCode, code) || (acceptAll && isAllCodes(entryCode)))
            return entry;
    }
    return std::nullopt;
}

// The shared rule of size, page, finish and colour space: no admitting group
// leaves the value empty and succeeds; an admitting group must offer the code,
// and its entry goes to take.
template <class Take>
bool lookUp(const QVariantList& groups, std::initializer_list<Scope> scope, const QString& setKey,
            const QString& codeKey, const std::string& code, bool acceptAll, Take take)
{
    const std::optional<QVariantMap> group = firstAdmittingGroup(groups, scope);
    if (!group)
        return true;
    const std::optional<QVariantMap> entry = firstEntry(*group, setKey, codeKey, code, acceptAll);
    if (!entry)
        return false;
    take(*entry);
    return true;
}

// Takes an entry's code and raw text into value.
auto intoValue(TTKRXMLValue& value, const QString& codeKey, const QString& rawKey)
{
    return [&value, &codeKey, &rawKey](const QVariantMap& entry) {
        value.code = utf8(entry.value(codeKey));
        value.raw = utf8(entry.value(rawKey));
    };
}

std::string bookAttribute(const QString& key)
{
    return utf8(platform::UserDefaults::standard().dictionary(foundation::kBookAttributes).value(key));
}

} // namespace

bool CProject::CreateBook(const std::vector<std::string>& codes)
{
    if (codes.size() < 6)
        return false;
    const std::string& fileId = codes[0];
    const std::string& bookType = codes[1];
    const std::string& size = codes[2];
    const std::string& page = codes[3];
    const std::string& finish = codes[4];
    const std::string& colorSpaceCode = codes[5];

    const std::unique_ptr<ProjectBookIndexReader> index = ReadBookIndex(bookType, size);
    if (!index)
        return false;
    m_bOpenMessage = index->isMessage();
    if (m_bOpenMessage)
        m_strOpenMessage = index->openMessage();
    m_bConvertMode = index->isConvert();

    TTKRXMLValue bookTypeValue, sizeValue, pageValue, finishValue;
    TTKRColorSpace colorSpace;
    if (!SetBookTypeData(bookType, bookTypeValue, *index) || !SetBookSizeData(bookType, size, sizeValue, *index)
        || !SetBookPageData(bookType, size, page, pageValue, *index)
        || !SetBookFinishData(bookType, size, page, finish, finishValue, *index)
        || !SetBookColorSpaceData(bookType, size, page, finish, colorSpaceCode, colorSpace, *index))
        return false;
    index->setUserDefault(bookTypeValue, sizeValue, pageValue, finishValue, colorSpace);

    if (!CreateProject(fileId))
        return false;
    // The product's default pages are read into the new album here once the
    // album can read them; whether they could be read does not decide the open.
    return true;
}

bool CProject::CreateProject(const std::string& fileId)
{
    const QVariant specPath = platform::UserDefaults::standard().value(settings::kBookSpecFilePath);
    if (!specPath.isValid())
        return false;
    // The stored path is the index's, relative to the definition folder; one
    // leading out of that folder names no book spec.
    const QString path = TKRUtils::xmlRootFilePath(specPath.toString());
    m_album.reset();
    if (path.isEmpty())
        return false;
    m_album = TKRAlbumObject::albumWithSpecXml(path);
    if (!m_album)
        return false;
    m_album->setFileId(QString::fromStdString(fileId));
    return true;
}

bool CProject::SetBookTypeData(std::string bookType, TTKRXMLValue& value, const ProjectBookIndexReader& index)
{
    for (const QVariant& item : index.bookTypes()) {
        const QVariantMap entry = item.toMap();
        if (sameCode(entry.value(project::kBookTypeCode).toString(), bookType)) {
            value.code = utf8(entry.value(project::kBookTypeCode));
            value.raw = utf8(entry.value(project::kBookTypeRaw));
            return true;
        }
    }
    return false;
}

bool CProject::SetBookSizeData(std::string bookType, std::string size, TTKRXMLValue& value,
                               const ProjectBookIndexReader& index)
{
    using namespace project;
    return lookUp(index.sizeGroups(), {{kBookTypeCode, bookType}}, kBookSizeSet, kBookSizeCode, size, false,
                  intoValue(value, kBookSizeCode, kBookSizeRaw));
}

bool CProject::SetBookPageData(std::string bookType, std::string size, std::string page, TTKRXMLValue& value,
                               const ProjectBookIndexReader& index)
{
    using namespace project;
    return lookUp(index.pageGroups(), {{kBookTypeCode, bookType}, {kBookSizeCode, size}}, kPageSet, kPageCode, page,
                  true, intoValue(value, kPageCode, kPageRaw));
}

bool CProject::SetBookFinishData(std::string bookType, std::string size, std::string page, std::string finish,
                                 TTKRXMLValue& value, const ProjectBookIndexReader& index)
{
    using namespace project;
    if (finish.empty())
        return true;
    return lookUp(index.finishGroups(), {{kBookTypeCode, bookType}, {kBookSizeCode, size}, {kPageCode, page}},
                  kFinishingSet, kFinishingCode, finish, true, intoValue(value, kFinishingCode, kFinishingRaw));
}

bool CProject::SetBookColorSpaceData(std::string bookType, std::string size, std::string page, std::string finish,
                                     std::string colorSpace, TTKRColorSpace& value,
                                     const ProjectBookIndexReader& index)
{
    using namespace project;
    return lookUp(index.colorSpaceGroups(),
                  {{kBookTypeCode, bookType}, {kBookSizeCode, size}, {kPageCode, page}, {kFinishingCode, finish}},
                  kColorSpaceSet, kColorSpaceCode, colorSpace, true, [&value](const QVariantMap& entry) {
                      value.code = utf8(entry.value(kColorSpaceCode));
                      value.file = utf8(entry.value(kColorSpaceFile));
                      value.raw = utf8(entry.value(kColorSpaceRaw));
                  });
}

std::string CProject::GetBookType()
{
    return bookAttribute(settings::kBookTypeKey);
}

std::string CProject::GetPageSize()
{
    return bookAttribute(settings::kSizeKey);
}

std::string CProject::GetPageNum()
{
    return bookAttribute(settings::kPageKey);
}

std::string CProject::GetFinish()
{
    return bookAttribute(settings::kFinishKey);
}

std::string CProject::GetColorSpace()
{
    return bookAttribute(foundation::kColorSpaceKey);
}
