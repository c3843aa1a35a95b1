#pragma once
#include <QPointF>
#include <QWidget>

#include <functional>

// Mouse buttons as the program numbers them.
enum MouseButtonCode { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// Runs `handler` on every mouse press on `w`, with the button code and the position inside
// `w` in twips. The filter lives as long as the widget.
void onMouseDown(QWidget *w, std::function<void(int button, QPointF twips)> handler);
// Runs `handler` on a press of the left button (a click of a label or picture).
void onClick(QWidget *w, std::function<void()> handler);
