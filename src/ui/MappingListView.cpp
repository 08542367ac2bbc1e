#include "ui/MappingListView.h"

MappingListView::MappingListView(ContentViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {}
