// The first top-up promotion: a picture of the offer with a button that opens the top-up list and
// closes the promotion, and a button that only closes it.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class DialogFirstCharge : public ModalLayer {
public:
    using DialogBase::init;
    static DialogFirstCharge* create();
    bool init() override { return initItem(); }
    bool initItem();

    void onClickBackBtn(engine::Node* sender);
    void onClickChargeBtn(engine::Node* sender);

    engine::Node* getPicture() const { return m_picture; }
    engine::MenuItem* getBackButton() const { return m_back; }
    engine::MenuItem* getChargeButton() const { return m_charge; }

private:
    engine::Node* m_picture = nullptr;
    engine::MenuItem* m_back = nullptr;
    engine::MenuItem* m_charge = nullptr;
};
