#pragma once
#include <functional>
#include <string>

class BDEstruturas;
class Carregamento;
class Navio;

// What a command does with a file once it is read: one action per kind of file,
// each returning the command's exit code.
struct FileActions {
    std::function<int(Navio&)> ship;
    std::function<int(Carregamento&)> shipment;
    std::function<int(BDEstruturas&)> structures;
};

// Reads the ship, shipment or structures file at path, told by its root element,
// and runs the action of its kind. A file that cannot be read, one of no known
// kind and an error thrown by the action are reported as a bad file (exit code 1).
int withFile(const std::string& path, const FileActions& actions);
