#pragma once
// The messages logged while a test looks, by category and type.
#include <QLoggingCategory>
#include <QString>
#include <vector>

// Records the messages logged while it lives, then puts the handler before it back.
class LogLines {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };
    LogLines() {
        current_ = this;
        previous_ = qInstallMessageHandler(&LogLines::record);
    }
    ~LogLines() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<Line> in(const QString& category, QtMsgType type) const {
        std::vector<Line> out;
        for (const Line& l : lines_)
            if (l.category == category && l.type == type) out.push_back(l);
        return out;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (current_) current_->lines_.push_back({type, QString::fromUtf8(context.category), text});
    }
    static inline LogLines* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::vector<Line> lines_;
};
