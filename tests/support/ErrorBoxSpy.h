#pragma once

#include <QString>

#include <vector>

#include "Forms.h"

// Records what the default error box would show, for as long as it lives.
class ErrorBoxSpy {
public:
    struct Box {
        QString Caption;
        QString Text;
    };

    ErrorBoxSpy() {
        m_previous =
            vcl::Application->SetErrorBox([this](const QString& caption, const QString& text) {
                Boxes.push_back({caption, text});
            });
    }
    ~ErrorBoxSpy() { vcl::Application->SetErrorBox(std::move(m_previous)); }
    ErrorBoxSpy(const ErrorBoxSpy&) = delete;
    ErrorBoxSpy& operator=(const ErrorBoxSpy&) = delete;

    std::vector<Box> Boxes;

private:
    vcl::ErrorBox m_previous;
};
