// The interface's texts in French and English and the language in use. Every user-visible text is
// read through t(key, arguments…): the text of the current language, else the French one, else the
// key itself, with its "{}" filled left to right. The table is fixed at build time.
#pragma once

#include <QString>

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tam_i18n {

// The cable vendor's page for the virtual cable, shown inside the texts that tell the user to
// install it.
inline constexpr std::string_view SITE_CABLE = "https://vb-audio.com/Cable/";

struct Texte {
    std::string_view cle;
    std::string texte;
};

// The texts of one language, in table order (grouped by screen), with a look-up by key.
class Langue {
public:
    Langue(std::string_view code, std::vector<Texte> textes);

    std::string_view code() const { return code_; }
    const std::vector<Texte>& textes() const { return textes_; }
    // The text of `cle`, or nullptr when this language has no such key.
    const std::string* trouver(std::string_view cle) const;

private:
    std::string_view code_;
    std::vector<Texte> textes_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// The two languages, "fr" then "en", holding the same keys in the same order. Built on first use.
const std::vector<Langue>& TXT();

// Makes `code` the current language when TXT has it ("fr" or "en", exactly); any other value is
// ignored. Called on the GUI thread only.
void set_langue(std::string_view code);
// The code of the current language ("fr" until set_langue says otherwise).
std::string langue();

// One argument of t in its ordinary text form: texts as they are (UTF-8), integers in decimal.
// Reals have no form of their own: the caller writes them with the decimals its screen wants.
class Argument {
public:
    Argument(const std::string& texte) : texte_(texte) {}
    Argument(std::string_view texte) : texte_(texte) {}
    Argument(const char* texte) : texte_(texte) {}
    Argument(const QString& texte) : texte_(texte.toStdString()) {}
    Argument(const std::filesystem::path& chemin) : texte_(chemin.string()) {}
    template <std::integral N>
        requires(!std::same_as<N, bool> && !std::same_as<N, char> && !std::same_as<N, char8_t> &&
                 !std::same_as<N, char16_t> && !std::same_as<N, char32_t> && !std::same_as<N, wchar_t>)
    Argument(N nombre) : texte_(std::to_string(nombre)) {}

    const std::string& texte() const { return texte_; }

private:
    std::string texte_;
};

// The text of `cle`, unchanged ("{}" included). Never fails.
QString t(std::string_view cle);
// The text of `cle` with its placeholders filled by the arguments in order; surplus arguments are
// ignored. Fewer arguments than placeholders is a programming fault: tam_config::Erreur.
QString t(std::string_view cle, const std::vector<Argument>& arguments);

template <class... A>
    requires(sizeof...(A) > 0)
QString t(std::string_view cle, const A&... arguments) {
    return t(cle, std::vector<Argument>{Argument(arguments)...});
}

namespace detail {

// The text to show for `cle` with `code` as current language: that language's text when it is not
// empty, else the French text when French has the key, else the key itself.
std::string choisir(const std::vector<Langue>& tables, std::string_view code, std::string_view cle);

// `texte` with each "{}" replaced, in one pass from left to right, by the next argument; the
// arguments' own text is never scanned again. Fails (naming `cle`) when arguments run out.
std::string remplir(std::string_view texte, std::string_view cle, const std::vector<Argument>& arguments);

} // namespace detail

} // namespace tam_i18n
