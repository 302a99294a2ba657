#pragma once

#include <QString>

#include <mutex>
#include <optional>

// The run-wide state the application delegate keeps for every part of the
// program: the display mode and the flags that the book, the canvas and the
// project files read. One process-wide object, safe to read and change from any
// thread (project and autolayout workers read it).
class AppDelegateState {
public:
    // Which window carries the book.
    enum DisplayMode { DocumentMode = 0, OrganizerMode = 1, AutolayoutMode = 2 };

    static AppDelegateState& sharedInstance();

    AppDelegateState() = default;
    AppDelegateState(const AppDelegateState&) = delete;
    AppDelegateState& operator=(const AppDelegateState&) = delete;

    int displayMode() const;
    void setDisplayMode(int mode);

    // A new page draws its finish area when set.
    bool isDisplayMargin() const;
    void setIsDisplayMargin(bool display);

    // Set while a new book is made for the autolayout or the autolayout window is open.
    bool isNewAutolayout() const;
    void setIsNewAutolayout(bool newAutolayout);

    // A collaboration with the photo-selection product and the path of its file.
    bool isPirolexCollabo() const;
    void setIsPirolexCollabo(bool collabo);
    QString pirolexFilePath() const;
    void setPirolexFilePath(const QString& path);

    // The one test-mode flag every reader uses. Until it is set here it follows
    // the system settings' "TEST_MODE"/"ACTIVATE".
    bool isTestMode() const;
    void setIsTestMode(bool testMode);

private:
    mutable std::mutex m_mutex;
    int m_displayMode = DocumentMode;
    bool m_isDisplayMargin = false;
    bool m_isNewAutolayout = false;
    bool m_isPirolexCollabo = false;
    QString m_pirolexFilePath;
    std::optional<bool> m_isTestMode;
};
