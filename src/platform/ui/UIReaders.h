#pragma once
// Registers the template readers of the UI components: Canvas, CanvasGroup,
// Mask, Image, Label, Button, Dropdown, ScrollView, VerticalLayout,
// GridLayout. Safe to call more than once.
namespace platform {
void RegisterUIComponents();
}
