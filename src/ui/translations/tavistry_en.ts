<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TQuillMain</name>
    <message>
        <source>Tavistry&#x3000;ver1.00</source>
        <translation>Tavistry ver1.00</translation>
    </message>
    <message>
        <source>開く①</source>
        <translation>Open 1</translation>
    </message>
    <message>
        <source>消去①</source>
        <translation>Clear 1</translation>
    </message>
    <message>
        <source>開く②</source>
        <translation>Open 2</translation>
    </message>
    <message>
        <source>消去②</source>
        <translation>Clear 2</translation>
    </message>
    <message>
        <source>開く③</source>
        <translation>Open 3</translation>
    </message>
    <message>
        <source>消去③</source>
        <translation>Clear 3</translation>
    </message>
    <message>
        <source>開く④</source>
        <translation>Open 4</translation>
    </message>
    <message>
        <source>消去④</source>
        <translation>Clear 4</translation>
    </message>
    <message>
        <source>確認(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>終了(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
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
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>tavistry: 起動中の Tavistry が応答しません。しばらく待ってから、もう一度起動してください。
</source>
        <translation>tavistry: the running Tavistry does not answer. Wait a moment, then start it again.
</translation>
    </message>
</context>
<context>
    <name>tavistry::ErrorTexts</name>
    <message>
        <source>ファイル %1 は大きさを読んだ後に変わりました</source>
        <translation>The file %1 changed after its size was read</translation>
    </message>
    <message>
        <source>画像ファイルが読み込みの途中で変わりました</source>
        <translation>The picture file changed while it was being read</translation>
    </message>
    <message>
        <source>ファイル %1 は読み込みの途中で変わりました</source>
        <translation>The file %1 changed while it was being read</translation>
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
        <translation>Not a WebP file</translation>
    </message>
    <message>
        <source>この種類の WebP 画像には対応していません</source>
        <translation>This kind of WebP picture is not supported</translation>
    </message>
    <message>
        <source>WebP 画像が大きすぎます</source>
        <translation>The WebP picture is too large</translation>
    </message>
    <message>
        <source>WebP 画像を読み込めません</source>
        <translation>The WebP picture cannot be read</translation>
    </message>
    <message>
        <source>%1 エラー: %2</source>
        <translation>%1 error: %2</translation>
    </message>
    <message>
        <source>%1 を %2 に代入することはできません</source>
        <translation>Cannot assign a %1 to a %2</translation>
    </message>
    <message>
        <source>アイコンイメージが不正です</source>
        <translation>Invalid icon image</translation>
    </message>
    <message>
        <source>メタファイルが不正です</source>
        <translation>Invalid metafile</translation>
    </message>
    <message>
        <source>JPEG エラー #%1</source>
        <translation>JPEG error #%1</translation>
    </message>
    <message>
        <source>ストリームからの読み込みエラー</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>ビットマップイメージが不正です</source>
        <translation>Invalid bitmap image</translation>
    </message>
    <message>
        <source>画像の種類を判別できません</source>
        <translation>The picture's type cannot be told</translation>
    </message>
    <message>
        <source>メモリが不足しています。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>拡張子 .%1 の画像形式は処理できません</source>
        <translation>Pictures of the type .%1 cannot be handled</translation>
    </message>
    <message>
        <source>ファイル %1 は開けません</source>
        <translation>The file %1 cannot be opened</translation>
    </message>
    <message>
        <source>%1
このフォルダは存在しません。
既にあるフォルダを選んでください。</source>
        <translation>%1
This folder does not exist.
Choose a folder that exists.</translation>
    </message>
</context>
<context>
    <name>tavistry::LocalSizeCaption</name>
    <message>
        <source>ファイルサイズ ： %1KB (%2 ﾊﾞｲﾄ)</source>
        <translation>File size: %1 KB (%2 bytes)</translation>
    </message>
</context>
<context>
    <name>tavistry::PictureFileDialogs</name>
    <message>
        <source>すべてのファイル</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>PNG Format</source>
        <translation>PNG Format</translation>
    </message>
    <message>
        <source>ビットマップ</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>JPEG イメージファイル</source>
        <translation>JPEG image file</translation>
    </message>
    <message>
        <source>WebP イメージファイル</source>
        <translation>WebP image file</translation>
    </message>
    <message>
        <source>HEIF イメージファイル</source>
        <translation>HEIF image file</translation>
    </message>
    <message>
        <source>AVIF イメージファイル</source>
        <translation>AVIF image file</translation>
    </message>
</context>
<context>
    <name>tavistry::PreviewTexts</name>
    <message>
        <source>読み込めません</source>
        <translation>Cannot be read</translation>
    </message>
    <message>
        <source>対応していない形式です</source>
        <translation>Type not supported</translation>
    </message>
    <message>
        <source>空のファイルです</source>
        <translation>Empty file</translation>
    </message>
    <message>
        <source>拡張子と中身が違います</source>
        <translation>Not what its extension says</translation>
    </message>
    <message>
        <source>途中で切れています</source>
        <translation>Cut short</translation>
    </message>
    <message>
        <source>壊れています</source>
        <translation>Damaged</translation>
    </message>
    <message>
        <source>この圧縮方式には対応していません</source>
        <translation>Compression not supported</translation>
    </message>
    <message>
        <source>大きすぎます</source>
        <translation>Too large</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>プレビューできません</source>
        <translation>No preview</translation>
    </message>
    <message>
        <source>メモリが不足しています</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>この libheif では読めない新しい形式です</source>
        <translation>A newer format this libheif cannot read</translation>
    </message>
</context>
<context>
    <name>tavistry::SaveJpegData</name>
    <message>
        <source>読み取り専用のファイルのため、上書きしませんでした。</source>
        <translation>The file is read-only; it was not overwritten.</translation>
    </message>
    <message>
        <source>通常のファイルではないため、書き込みませんでした。</source>
        <translation>Not a regular file; nothing was written to it.</translation>
    </message>
    <message>
        <source>
元のファイルの内容は失われた可能性があります。</source>
        <translation>
The file's old content may have been lost.</translation>
    </message>
    <message>
        <source>ファイル %1 に保存できませんでした。
%2</source>
        <translation>The file %1 could not be saved.
%2</translation>
    </message>
</context>
<context>
    <name>tavistry::TQuillMain</name>
    <message>
        <source>圧縮率</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>連結余白</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>１画像の幅・高さ</source>
        <translation>Box size</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Loading…</translation>
    </message>
</context>
</TS>
