#pragma once
namespace Framework {
// Registers every template component reader of the engine and the game.
// Readers also register themselves when their file is linked, but a static
// library drops files nothing refers to, so start-up names them all here.
void RegisterTemplateReaders();
}  // namespace Framework
