#pragma once

#include <QWidget>

class ContentViewModel;

// The list of the sixteen buttons and their keys; a click on a row picks the button whose key to choose.
// Main thread only.
class MappingListView : public QWidget {
    Q_OBJECT

public:
    explicit MappingListView(ContentViewModel& model, QWidget* parent = nullptr);

private:
    ContentViewModel& m_model;
};
