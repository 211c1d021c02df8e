#pragma once
// A fixed record of named values (column widths, print widths): reachable by
// position (0-based) and by the name of the column that stores it.
#include <QString>
#include <array>
#include <cstddef>
#include <stdexcept>

template <typename T, std::size_t N>
struct NamedValues {
    const std::array<const char*, N>* names;
    std::array<T, N> v{};

    explicit NamedValues(const std::array<const char*, N>& n) : names(&n) {}

    static constexpr std::size_t size() { return N; }

    int indexOf(const QString& name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (name == QString::fromUtf8((*names)[i])) return int(i);
        return -1;
    }
    T& operator[](std::size_t i) { return v.at(i); }
    const T& operator[](std::size_t i) const { return v.at(i); }
    T& operator[](const QString& name) {
        int i = indexOf(name);
        if (i < 0) throw std::out_of_range(("no such field: " + name).toStdString());
        return v[std::size_t(i)];
    }
    T& operator[](const char* name) { return (*this)[QString::fromUtf8(name)]; }
    QString nameAt(std::size_t i) const { return QString::fromUtf8((*names).at(i)); }
};
