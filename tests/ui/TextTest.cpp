// Text in every language the game ships: each sample must find a face with
// all of its glyphs and render ink, with English as the preferred language.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/Text.h"

namespace {

using namespace platform;

struct Sample {
    const char* language;
    const char* text;
};

const Sample kSamples[] = {
    {"English", "Keep the fire burning"},
    {"Korean", "불을 계속 지펴 주세요"},
    {"Japanese", "火を燃やし続けよう。"},
    {"Simplified Chinese", "让火一直燃烧下去。"},
    {"Traditional Chinese", "讓火一直燃燒下去。"},
    {"Spanish", "Mantén el fuego encendido, ¿sí?"},
    {"Russian", "Поддерживай огонь"},
    {"Portuguese", "Mantenha o fogo aceso, ação!"},
    {"Thai", "รักษาไฟให้ลุกโชนอยู่เสมอ"},
    {"Vietnamese", "Hãy giữ cho ngọn lửa luôn cháy"},
    {"Korean quit question", "종료하시겠습니까?"},
    {"Korean confirm", "확인"},
    {"Korean cancel", "취소"},
};

int InkedPixels(SDL_Surface* s) {
    int inked = 0;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) inked += (row[x] >> 24) > 128;
    }
    return inked;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { FontLibrary::Main().SetPreferredLanguage("en"); }
};

TEST_F(TextTest, EverySampleHasAllGlyphsAndInk) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.language);
        TextLayout layout = LayoutText(s.text, 40, false, false, 0, 1);
        ASSERT_EQ(layout.lines.size(), 1u);
        std::string missing;
        EXPECT_TRUE(LineHasAllGlyphs(layout.lines[0], 40, &missing)) << "missing: " << missing;
        SDL_Surface* surf = RenderLine(layout.lines[0], layout, 0, 0);
        ASSERT_NE(surf, nullptr);
        // A few strokes per character at least, so a blank or boxed line fails.
        EXPECT_GT(InkedPixels(surf), 40 * static_cast<int>(DecodeUtf8(s.text).size()));
        SDL_FreeSurface(surf);
    }
}

TEST_F(TextTest, BoldFacesCoverEveryScript) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.language);
        TextLayout layout = LayoutText(s.text, 32, true, false, 0, 1);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_TRUE(LineHasAllGlyphs(layout.lines[0], 32));
    }
}

TEST_F(TextTest, FacesFollowTheScriptAndTheLanguage) {
    auto faceOf = [](const char* text) { return SplitRuns(text, false).at(0).face.file; };
    EXPECT_NE(faceOf("확인").find("CJK"), std::string::npos);
    EXPECT_NE(faceOf("รักษาไฟ").find("Thai"), std::string::npos);
    EXPECT_EQ(faceOf("Keep").find("CJK"), std::string::npos);
    // The same Chinese characters take the face of the preferred language,
    // and kana beside them pull them to Japanese forms.
    auto index = [](const char* text) { return SplitRuns(text, false).at(0).face.index; };
    int simplified = index("火");
    FontLibrary::Main().SetPreferredLanguage("zh-Hant");
    int traditional = index("火");
    FontLibrary::Main().SetPreferredLanguage("en");
    EXPECT_NE(simplified, traditional);
    std::vector<TextRun> mixed = SplitRuns("火を", false);
    EXPECT_EQ(mixed.size(), 1u);
}

// A text in another language than the player's (a language's name in the
// language list) takes that language's forms: 日本語 in Japanese ones in a
// Chinese interface, 简体中文 and 繁體中文 in Chinese ones in a Japanese one.
TEST_F(TextTest, ATextTakesTheFormsOfItsOwnLanguage) {
    struct Case {
        const char *player, *text, *own;
    } cases[] = {
        {"zh-Hans", "日本語", "ja"}, {"zh-Hant", "日本語", "ja"},
        {"ja", "简体中文", "zh-Hans"}, {"ja", "繁體中文", "zh-Hant"},
    };
    auto face = [](const char* text, const char* lang) { return SplitRuns(text, false, lang).at(0).face; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " " + c.text);
        FontLibrary::Main().SetPreferredLanguage(c.own);
        const FontFace own = face(c.text, "");
        FontLibrary::Main().SetPreferredLanguage(c.player);
        EXPECT_FALSE(face(c.text, "") == own);
        EXPECT_TRUE(face(c.text, c.own) == own);
        TextLayout lay = LayoutText(c.text, 40, false, false, 0, 1, c.own);
        ASSERT_EQ(lay.lines.size(), 1u);
        EXPECT_TRUE(lay.lines[0].runs.at(0).face == own);
    }
    FontLibrary::Main().SetPreferredLanguage("en");
}

TEST_F(TextTest, WrapsWithinTheWidth) {
    struct Case {
        const char* text;
        int maxLines;
    };
    const Case cases[] = {
        {"Keep the fire burning through the long quiet night", 0},
        {"让火一直燃烧下去，直到天亮。让火一直燃烧下去。", 0},
        {"รักษาไฟให้ลุกโชนอยู่เสมอรักษาไฟให้ลุกโชนอยู่เสมอ", 0},
        {"Supercalifragilisticexpialidocious", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout one = LayoutText(c.text, 40, false, false, 0, 1);
        int maxW = one.width() / 3;
        TextLayout wrapped = LayoutText(c.text, 40, false, true, maxW, 1);
        EXPECT_GE(wrapped.lines.size(), 3u);
        std::string joined;
        for (const TextLine& l : wrapped.lines) {
            EXPECT_LE(l.width, maxW);
            EXPECT_GT(l.width, 0);
            for (const TextRun& r : l.runs) joined += r.text;
            // No line starts with closing punctuation or a space.
            std::u32string first = DecodeUtf8(l.runs.at(0).text);
            EXPECT_NE(first[0], U'。');
            EXPECT_NE(first[0], U'，');
            EXPECT_NE(first[0], U' ');
        }
        // Nothing lost but the spaces at the breaks.
        std::string original = c.text, a, b;
        for (char ch : original) if (ch != ' ') a += ch;
        for (char ch : joined) if (ch != ' ') b += ch;
        EXPECT_EQ(a, b);
    }
}

// Where a line may break, per script: "|" marks every place the layout may
// start a new line, and nowhere else.
TEST(TextBreaks, PiecesKeepWordsAndCountersWhole) {
    struct Case {
        const char* script;
        const char32_t* marked;
    };
    const Case cases[] = {
        {"English", U"Tap |glowing |firewood |(twigs, |logs)."},
        {"English figures", U"A point |every |10 seconds."},
        {"English figure in brackets", U"Relight |with |a Fire |Stone |(50 Happy |Points)"},
        {"English no-break space", U"to |buy |Camp\u00a0Chair."},
        {"Russian brackets", U"Цена |(очки |радости): |50"},
        {"Russian quotes", U"Купить |«Фонарь»?"},
        {"Russian one-letter words", U"Чтобы |сжечь |её |в костре |и в дыму"},
        {"Russian prepositions", U"Ставится |на место |у костра, |для друзей |от Vosket"},
        {"Russian units after figures", U"Действует |1 ч |30 мин |на 15% быстрее"},
        {"Spanish marks", U"¿Quitar |el objeto? |¡Lista!"},
        {"Spanish articles and prepositions", U"Vuelven |un 10% antes |y los troncos |de la leña"},
        {"Portuguese", U"Toque |na lenha |para |pôr |na fogueira |com um lampião"},
        {"Korean", U"행복 |포인트 |30개를 |받았어요."},
        {"Japanese counter", U"10秒ごとに|ハッピーポイント"},
        {"Japanese phrases", U"光っている|薪を|タップして|火にくべましょう。"},
        {"Japanese katakana word and particle", U"ハッピーポイントが|足りません。"},
        {"Japanese Latin word and particle", U"Vosketが|作った|デモ広告です。"},
        {"Japanese brackets", U"火は|「消えた」|まま。"},
        {"Japanese small kana", U"ちょっと|キャンプ"},
        {"Japanese word joiner", U"大\u2060き\u2060な\u2060丸\u2060太を|買う"},
        {"Chinese counter", U"每|10秒|获|得|1幸|福|点。"},
        {"Chinese percent", U"缩|短|15%。"},
        {"Chinese full-width brackets", U"打|火|石|（50幸|福|点）"},
        {"Chinese word joiner", U"观|看|广\u2060告"},
        {"Thai zero-width space", U"ดูโฆษณา\u200b|รับ\u200b|30 แต้ม"},
        {"Thai no-break space", U"กิ่งไม้กลับมาเร็วขึ้น\u00a010% |ท่อนไม้ใหญ่"},
        {"Vietnamese", U"Xem |quảng |cáo |nhận |30 điểm"},
        {"Vietnamese name", U"Không |đủ |để |mua |Ba\u00a0lô."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::u32string marked = c.marked, text;
        for (char32_t cp : marked)
            if (cp != U'|') text += cp;
        std::u32string got;
        for (auto [b, e] : BreakPieces(text, 0, text.size())) {
            if (!got.empty()) got += U'|';
            got += text.substr(b, e - b);
        }
        EXPECT_EQ(EncodeUtf8(got), EncodeUtf8(marked));
    }
}

// A paragraph does not end on one CJK character and its full stop when the
// line before can spare one; a line that has nothing to spare keeps it.
TEST_F(TextTest, NoLoneCjkCharacterOnTheLastLine) {
    for (const char* text : {"让火一直燃烧下去。", "火を燃やし続けよう。"}) {
        SCOPED_TRACE(text);
        std::u32string cps = DecodeUtf8(text);
        // Wide enough for all but the last character and the stop.
        std::string head = EncodeUtf8(cps.substr(0, cps.size() - 2));
        int maxW = LayoutText(head, 40, false, false, 0, 1).width() + 2;
        TextLayout lay = LayoutText(text, 40, false, true, maxW, 1);
        ASSERT_EQ(lay.lines.size(), 2u);
        std::string last;
        for (const TextRun& r : lay.lines[1].runs) last += r.text;
        EXPECT_GE(DecodeUtf8(last).size(), 3u) << last;
    }
    // One character per line leaves nothing to move.
    TextLayout narrow = LayoutText("火が", 40, false, true, 45, 1);
    EXPECT_EQ(narrow.lines.size(), 2u);
}

// Wrapped lines are balanced in every language: at any width the last line
// holds a fair share of the paragraph, never a lone word or "15%。".
TEST_F(TextTest, WrappedLinesAreBalancedWithoutOrphans) {
    const char* const texts[] = {
        "Twigs grow back 15% sooner while the lantern glows by the fire.",
        "Las ramitas vuelven a crecer un 15% antes junto a la hoguera.",
        "Хворост появляется на 15% быстрее, пока у костра горит фонарь.",
        "Os gravetos voltam 15% mais cedo enquanto o lampião brilha.",
        "Giờ mưa không chạm tới ngọn lửa nữa.",
        "กิ่งไม้เล็ก\u200bกลับมา\u200bเร็วขึ้น\u00a015% ท่อนไม้ใหญ่\u200bเร็วขึ้น\u00a010%",
        "細枝的生長時間縮短15%。",
        "小枝と丸太が10%早くたまります。",
    };
    for (const char* text : texts) {
        const int full = LayoutText(text, 40, false, false, 0, 1).width();
        for (int percent = 35; percent <= 95; percent += 5) {
            const int maxW = full * percent / 100;
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(percent) + "%");
            TextLayout lay = LayoutText(text, 40, false, true, maxW, 1);
            ASSERT_GE(lay.lines.size(), 2u);
            for (const TextLine& l : lay.lines) EXPECT_LE(l.width, maxW);
            // Even lines: the last is at least two fifths as wide as the widest.
            EXPECT_GE(lay.lines.back().width * 5, lay.width() * 2);
        }
    }
}

// The break marks steer the layout and never reach the glyphs.
TEST_F(TextTest, BreakMarksAreNotDrawn) {
    TextLayout lay = LayoutText("ดูโฆษณา\u200bรับ 広\u2060告", 40, false, false, 0, 1);
    ASSERT_EQ(lay.lines.size(), 1u);
    std::string all;
    for (const TextRun& r : lay.lines[0].runs) all += r.text;
    EXPECT_EQ(all.find("\u200b"), std::string::npos);
    EXPECT_EQ(all.find("\u2060"), std::string::npos);
    EXPECT_TRUE(LineHasAllGlyphs(lay.lines[0], 40));
}

TEST_F(TextTest, LineBreaksAndEmptyText) {
    EXPECT_EQ(LayoutText("one\ntwo\n\nfour", 30, false, true, 0, 1).lines.size(), 4u);
    EXPECT_TRUE(LayoutText("", 30, false, true, 100, 1).lines.empty());
    // Malformed UTF-8 becomes a replacement character, not a crash.
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), std::u32string(U"a\uFFFDb"));
}

}  // namespace
