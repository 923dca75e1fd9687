#pragma once
// Reads the JSON that the commands print, for their tests.
#include <map>
#include <string>
#include <vector>

// Just enough JSON to read the command's answer back; fails the test on bad syntax.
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
    bool parse(Json& out)
    {
        if (!value(out))
            return false;
        ws();
        return i_ == t_.size();
    }

private:
    void ws()
    {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\t' || t_[i_] == '\r'))
            ++i_;
    }
    bool lit(const char* w)
    {
        const std::string s(w);
        if (t_.compare(i_, s.size(), s) != 0)
            return false;
        i_ += s.size();
        return true;
    }
    bool str(std::string& out)
    {
        if (t_[i_] != '"')
            return false;
        ++i_;
        while (i_ < t_.size() && t_[i_] != '"') {
            const unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c < 0x20)
                return false;
            if (c == '\\') {
                ++i_;
                if (i_ >= t_.size())
                    return false;
                const char e = t_[i_];
                if (e == 'u') {
                    if (i_ + 4 >= t_.size())
                        return false;
                    out += static_cast<char>(std::stoi(t_.substr(i_ + 1, 4), nullptr, 16));
                    i_ += 4;
                } else {
                    const std::string from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
                    const auto k = from.find(e);
                    if (k == std::string::npos)
                        return false;
                    out += to[k];
                }
            } else {
                out += static_cast<char>(c);
            }
            ++i_;
        }
        if (i_ >= t_.size())
            return false;
        ++i_;
        return true;
    }
    bool value(Json& v)
    {
        ws();
        if (i_ >= t_.size())
            return false;
        const char c = t_[i_];
        if (c == '{') {
            v.kind = Json::Object;
            ++i_;
            ws();
            if (t_[i_] == '}')
                return ++i_, true;
            for (;;) {
                ws();
                std::string key;
                if (!str(key))
                    return false;
                ws();
                if (t_[i_++] != ':')
                    return false;
                if (!value(v.fields[key]))
                    return false;
                ws();
                if (t_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return t_[i_++] == '}';
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i_;
            ws();
            if (t_[i_] == ']')
                return ++i_, true;
            for (;;) {
                v.items.emplace_back();
                if (!value(v.items.back()))
                    return false;
                ws();
                if (t_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return t_[i_++] == ']';
            }
        }
        if (c == '"')
            return v.kind = Json::String, str(v.s);
        if (lit("true"))
            return v.kind = Json::Bool, v.b = true, true;
        if (lit("false"))
            return v.kind = Json::Bool, v.b = false, true;
        if (lit("null"))
            return v.kind = Json::Null, true;
        size_t used = 0;
        try {
            v.n = std::stod(t_.substr(i_), &used);
        } catch (...) {
            return false;
        }
        v.kind = Json::Number;
        i_ += used;
        return used > 0;
    }
    const std::string& t_;
    size_t i_ = 0;
};
