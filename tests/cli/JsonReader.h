#pragma once
// Reads the JSON that the commands print, for their tests.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The command's answer as plain values the tests index; every number as a double.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<Json> items;
    std::map<std::string, Json> fields;
    const Json& operator[](const std::string& k) const { return fields.at(k); }
    const Json& operator[](size_t i) const { return items.at(i); }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& t) : t_(t) {}
    // False on anything that is not one whole JSON text.
    bool parse(Json& out)
    {
        const nlohmann::json j = nlohmann::json::parse(t_, nullptr, false);
        if (j.is_discarded())
            return false;
        out = from(j);
        return true;
    }

private:
    static Json from(const nlohmann::json& j)
    {
        Json v;
        if (j.is_boolean()) {
            v.kind = Json::Bool;
            v.b = j.get<bool>();
        } else if (j.is_number()) {
            v.kind = Json::Number;
            v.n = j.get<double>();
        } else if (j.is_string()) {
            v.kind = Json::String;
            v.s = j.get<std::string>();
        } else if (j.is_array()) {
            v.kind = Json::Array;
            for (const nlohmann::json& item : j)
                v.items.push_back(from(item));
        } else if (j.is_object()) {
            v.kind = Json::Object;
            for (auto it = j.begin(); it != j.end(); ++it)
                v.fields[it.key()] = from(it.value());
        }
        return v;
    }
    const std::string& t_;
};
