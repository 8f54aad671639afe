<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TQuillMain</name>
    <message>
        <source>Tavistry&#x3000;ver1.00</source>
        <translation>Tavistry　ver1.00</translation>
    </message>
    <message>
        <source>開く①</source>
        <translation>開く①</translation>
    </message>
    <message>
        <source>消去①</source>
        <translation>消去①</translation>
    </message>
    <message>
        <source>開く②</source>
        <translation>開く②</translation>
    </message>
    <message>
        <source>消去②</source>
        <translation>消去②</translation>
    </message>
    <message>
        <source>開く③</source>
        <translation>開く③</translation>
    </message>
    <message>
        <source>消去③</source>
        <translation>消去③</translation>
    </message>
    <message>
        <source>開く④</source>
        <translation>開く④</translation>
    </message>
    <message>
        <source>消去④</source>
        <translation>消去④</translation>
    </message>
    <message>
        <source>確認(&amp;P)</source>
        <translation>確認(&amp;P)</translation>
    </message>
    <message>
        <source>終了(&amp;C)</source>
        <translation>終了(&amp;C)</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>ﾍﾙﾌﾟ(&amp;H)</translation>
    </message>
</context>
<context>
    <name>TShowFrm</name>
    <message>
        <source>ShowFrm</source>
        <translation>ShowFrm</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>tavistry: 起動中の Tavistry が応答しません。しばらく待ってから、もう一度起動してください。
</source>
        <translation>tavistry: 起動中の Tavistry が応答しません。しばらく待ってから、もう一度起動してください。
</translation>
    </message>
</context>
<context>
    <name>tavistry::ErrorTexts</name>
    <message>
        <source>ファイル %1 は大きさを読んだ後に変わりました</source>
        <translation>ファイル %1 は大きさを読んだ後に変わりました</translation>
    </message>
    <message>
        <source>画像ファイルが読み込みの途中で変わりました</source>
        <translation>画像ファイルが読み込みの途中で変わりました</translation>
    </message>
    <message>
        <source>ファイル %1 は読み込みの途中で変わりました</source>
        <translation>ファイル %1 は読み込みの途中で変わりました</translation>
    </message>
    <message>
        <source>PNG LoadStream: Not PNG Format</source>
        <translation>PNG LoadStream: Not PNG Format</translation>
    </message>
    <message>
        <source>PNG: %1</source>
        <translation>PNG: %1</translation>
    </message>
    <message>
        <source>Read Header(PNG): appear two IHDR</source>
        <translation>Read Header(PNG): appear two IHDR</translation>
    </message>
    <message>
        <source>Read Header(PNG): Error ColorType</source>
        <translation>Read Header(PNG): Error ColorType</translation>
    </message>
    <message>
        <source>Read Header(PNG): not support Compression</source>
        <translation>Read Header(PNG): not support Compression</translation>
    </message>
    <message>
        <source>Read Header(PNG): not supprt Filter</source>
        <translation>Read Header(PNG): not supprt Filter</translation>
    </message>
    <message>
        <source>Read Header(PNG): not interlace type</source>
        <translation>Read Header(PNG): not interlace type</translation>
    </message>
    <message>
        <source>Read Header(PNG): Error Bitdepth</source>
        <translation>Read Header(PNG): Error Bitdepth</translation>
    </message>
    <message>
        <source>Read Header(PNG): not Use AlphaChannel</source>
        <translation>Read Header(PNG): not Use AlphaChannel</translation>
    </message>
    <message>
        <source>Read Header(PNG): Error BitDepth</source>
        <translation>Read Header(PNG): Error BitDepth</translation>
    </message>
    <message>
        <source>Read Image (PNG): Read Error</source>
        <translation>Read Image (PNG): Read Error</translation>
    </message>
    <message>
        <source>WebP 形式のファイルではありません</source>
        <translation>WebP 形式のファイルではありません</translation>
    </message>
    <message>
        <source>この種類の WebP 画像には対応していません</source>
        <translation>この種類の WebP 画像には対応していません</translation>
    </message>
    <message>
        <source>WebP 画像が大きすぎます</source>
        <translation>WebP 画像が大きすぎます</translation>
    </message>
    <message>
        <source>WebP 画像を読み込めません</source>
        <translation>WebP 画像を読み込めません</translation>
    </message>
    <message>
        <source>%1 エラー: %2</source>
        <translation>%1 エラー: %2</translation>
    </message>
    <message>
        <source>%1 を %2 に代入することはできません</source>
        <translation>%1 を %2 に代入することはできません</translation>
    </message>
    <message>
        <source>アイコンイメージが不正です</source>
        <translation>アイコンイメージが不正です</translation>
    </message>
    <message>
        <source>メタファイルが不正です</source>
        <translation>メタファイルが不正です</translation>
    </message>
    <message>
        <source>JPEG エラー #%1</source>
        <translation>JPEG エラー #%1</translation>
    </message>
    <message>
        <source>ストリームからの読み込みエラー</source>
        <translation>ストリームからの読み込みエラー</translation>
    </message>
    <message>
        <source>ビットマップイメージが不正です</source>
        <translation>ビットマップイメージが不正です</translation>
    </message>
    <message>
        <source>画像の種類を判別できません</source>
        <translation>画像の種類を判別できません</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>メモリが不足しています。</translation>
    </message>
    <message>
        <source>拡張子 .%1 の画像形式は処理できません</source>
        <translation>拡張子 .%1 の画像形式は処理できません</translation>
    </message>
    <message>
        <source>ファイル %1 は開けません</source>
        <translation>ファイル %1 は開けません</translation>
    </message>
    <message>
        <source>%1
このフォルダは存在しません。
既にあるフォルダを選んでください。</source>
        <translation>%1
このフォルダは存在しません。
既にあるフォルダを選んでください。</translation>
    </message>
</context>
<context>
    <name>tavistry::LocalSizeCaption</name>
    <message>
        <source>ファイルサイズ ： %1KB (%2 ﾊﾞｲﾄ)</source>
        <translation>ファイルサイズ ： %1KB (%2 ﾊﾞｲﾄ)</translation>
    </message>
</context>
<context>
    <name>tavistry::PictureFileDialogs</name>
    <message>
        <source>すべてのファイル</source>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>PNG Format</source>
        <translation>PNG Format</translation>
    </message>
    <message>
        <source>ビットマップ</source>
        <translation>ビットマップ</translation>
    </message>
    <message>
        <source>JPEG イメージファイル</source>
        <translation>JPEG イメージファイル</translation>
    </message>
    <message>
        <source>WebP イメージファイル</source>
        <translation>WebP イメージファイル</translation>
    </message>
    <message>
        <source>HEIF イメージファイル</source>
        <translation>HEIF イメージファイル</translation>
    </message>
    <message>
        <source>AVIF イメージファイル</source>
        <translation>AVIF イメージファイル</translation>
    </message>
</context>
<context>
    <name>tavistry::PreviewTexts</name>
    <message>
        <source>読み込めません</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>対応していない形式です</source>
        <translation>対応していない形式です</translation>
    </message>
    <message>
        <source>空のファイルです</source>
        <translation>空のファイルです</translation>
    </message>
    <message>
        <source>拡張子と中身が違います</source>
        <translation>拡張子と中身が違います</translation>
    </message>
    <message>
        <source>途中で切れています</source>
        <translation>途中で切れています</translation>
    </message>
    <message>
        <source>壊れています</source>
        <translation>壊れています</translation>
    </message>
    <message>
        <source>この圧縮方式には対応していません</source>
        <translation>この圧縮方式には対応していません</translation>
    </message>
    <message>
        <source>大きすぎます</source>
        <translation>大きすぎます</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>読み込み中…</translation>
    </message>
    <message>
        <source>プレビューできません</source>
        <translation>プレビューできません</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>メモリが不足しています</translation>
    </message>
    <message>
        <source>この libheif では読めない新しい形式です</source>
        <translation>この libheif では読めない新しい形式です</translation>
    </message>
</context>
<context>
    <name>tavistry::SaveJpegData</name>
    <message>
        <source>読み取り専用のファイルのため、上書きしませんでした。</source>
        <translation>読み取り専用のファイルのため、上書きしませんでした。</translation>
    </message>
    <message>
        <source>通常のファイルではないため、書き込みませんでした。</source>
        <translation>通常のファイルではないため、書き込みませんでした。</translation>
    </message>
    <message>
        <source>
元のファイルの内容は失われた可能性があります。</source>
        <translation>
元のファイルの内容は失われた可能性があります。</translation>
    </message>
    <message>
        <source>ファイル %1 に保存できませんでした。
%2</source>
        <translation>ファイル %1 に保存できませんでした。
%2</translation>
    </message>
</context>
<context>
    <name>tavistry::TQuillMain</name>
    <message>
        <source>圧縮率</source>
        <translation>圧縮率</translation>
    </message>
    <message>
        <source>連結余白</source>
        <translation>連結余白</translation>
    </message>
    <message>
        <source>１画像の幅・高さ</source>
        <translation>１画像の幅・高さ</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>読み込み中…</translation>
    </message>
</context>
</TS>
