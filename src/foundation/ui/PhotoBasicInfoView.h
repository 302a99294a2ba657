#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;

// The basic facts of a photo in an image information pane: file name, pixel
// size, file size, shooting date and colour profile. A value that cannot be
// told shows the empty mark. The panes differ only in their texts: the string
// table keys are the pane's prefix followed by FILE_NAME, IMAGE_DIMENSIONS,
// FILE_SIZE, SHOTDATE, PROFILE and the two formats IMAGE_DIMENSIONS_DETAIL
// and FILE_SIZE_DETAIL.
class PhotoBasicInfoView : public QWidget {
public:
    explicit PhotoBasicInfoView(const QString& keyPrefix, QWidget* parent = nullptr);

    // The photo's path, its file attributes and image properties as the
    // thumbnail item keeps them, and its shooting-date text. The pixel size is
    // turned for EXIF orientations 5 to 8.
    void setImageInfo(const QString& path, const QVariantMap& fileInfo, const QVariantMap& imageInfo,
                      const QString& shotDateString);

    // The empty mark, as the string table writes it.
    static QString emptyMark();

    QLabel* fileNameValue() const { return m_fileNameValue; }
    QLabel* imageSizeValue() const { return m_ImageSizeValue; }
    QLabel* fileSizeValue() const { return m_fileSizeValue; }
    QLabel* shotDateValue() const { return m_shotDateValue; }
    QLabel* fileProfileValue() const { return m_fileProfileValue; }

private:
    QString m_keyPrefix;
    QLabel* m_fileNameLabel = nullptr;
    QLabel* m_fileNameValue = nullptr;
    QLabel* m_ImageSizeLabel = nullptr;
    QLabel* m_ImageSizeValue = nullptr;
    QLabel* m_fileSizeLabel = nullptr;
    QLabel* m_fileSizeValue = nullptr;
    QLabel* m_shotDateLabel = nullptr;
    QLabel* m_shotDateValue = nullptr;
    QLabel* m_fileProfileLabel = nullptr;
    QLabel* m_fileProfileValue = nullptr;
};
