#pragma once
// A screen that remembers every message that reached it: the parent of the
// popups under test.
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace testing_support {

class RecordingScreen : public Framework::UI::UIBase {
public:
    struct Message {
        int code;
        std::string caller;
        int value;
    };

    explicit RecordingScreen(std::string id = {}) : id_(std::move(id)) {}
    std::string UIID() const override { return id_; }
    void ReceiveMessage(int nMessage, const std::string& szCallUID, int nValue) override {
        got.push_back({nMessage, szCallUID, nValue});
    }

    std::vector<Message> got;

private:
    std::string id_;
};

}  // namespace testing_support
