-- The blank browser database: every table of the asset browser with its
-- columns in their stored order (rows are read and written by position, so
-- the order is part of the format; columns added by later formats are at
-- the end of their table). The program runs these statements, one per ";"
-- at a line's end, on a new desktop database file; the server form is the
-- same statements in the server's type words (the program translates
-- INTEGER PRIMARY KEY AUTOINCREMENT, BLOB and DOUBLE PRECISION for it).
--
-- Messages: messages (AssetType 0), images (1) and links (5; PathAndFile
-- holds the link's target). Thumbnails are complete BMP files of at most
-- 32767 bytes. AssetGUID: 38 characters, braces included.
CREATE TABLE Messages (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  MessageNumber INTEGER,
  LargeThumbnailBitmap BLOB,
  SmallThumbnailBitmap BLOB,
  Author VARCHAR(255),
  Title VARCHAR(255),
  Comments VARCHAR(255),
  Keywords VARCHAR(255),
  Subject VARCHAR(255),
  LastModified TIMESTAMP,
  PathAndFile VARCHAR(255),
  SortOrder INTEGER,
  AssetType SMALLINT,
  AssetGUID VARCHAR(255),
  AssetClass VARCHAR(255),
  AssetHome VARCHAR(255),
  HomeVersion VARCHAR(64),
  LocalVersion VARCHAR(64),
  AssetStatus VARCHAR(255)
);

-- FontStyles: one font style per row. PackedEffectData holds edge layers 1
-- to 5 and the style's GUID (1616 bytes); Texture the 1400-byte texture
-- block; Reserved1 the style's RGB bitmap font (BitmapFontTable's
-- FontRecordID, 0 for none); Reserved2 the number of edge layers.
CREATE TABLE FontStyles (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  LargeThumbnailBitmap BLOB,
  SmallThumbnailBitmap BLOB,
  StyleName VARCHAR(255),
  Typeface VARCHAR(255),
  Comments VARCHAR(255),
  Keywords VARCHAR(255),
  Height VARCHAR(255),
  Edge VARCHAR(255),
  LastModified TIMESTAMP,
  SortOrder INTEGER,
  FXBodyColor INTEGER,
  FXBodyHShear DOUBLE PRECISION,
  FXBodyVShear DOUBLE PRECISION,
  FXBodyRotate INTEGER,
  FXBodyHFlip SMALLINT,
  FXBodyVFlip SMALLINT,
  FXBodyASP DOUBLE PRECISION,
  FXSampleRatio INTEGER,
  FXAntiF INTEGER,
  FXAnitA INTEGER,
  FXTransparency INTEGER,
  FXTransparencyDO INTEGER,
  FXSoftness INTEGER,
  FXLeading INTEGER,
  FXKerning INTEGER,
  FXSpaceWidth INTEGER,
  FXEdgeHShear DOUBLE PRECISION,
  FXEdgeVShear DOUBLE PRECISION,
  FXEdgeHFlip SMALLINT,
  FXEdgeVFlip SMALLINT,
  FXEdgeDistance INTEGER,
  FXEdgeAngle INTEGER,
  FXEdgeBlur INTEGER,
  FXEdgeChoice INTEGER,
  FXEdgeColor INTEGER,
  FXEdgeTransparency INTEGER,
  FXEdgeTransparencyDO INTEGER,
  FXEdgeSoftness INTEGER,
  FontHeight INTEGER,
  FontWidth INTEGER,
  FontEscapement INTEGER,
  FontOrientation INTEGER,
  FontWeight INTEGER,
  FontItalic INTEGER,
  FontUnderline SMALLINT,
  FontStrikeOut SMALLINT,
  FontCharSet SMALLINT,
  FontOutPrecision SMALLINT,
  FontClipPrecision SMALLINT,
  FontQuality SMALLINT,
  FontPitchAndFamily SMALLINT,
  FontFaceName VARCHAR(255),
  Reserved1 INTEGER,
  Reserved2 INTEGER,
  FXTexturePath VARCHAR(255),
  PackedEffectData BLOB,
  TexturePath VARCHAR(255),
  UseTexture SMALLINT,
  FXUseTexture SMALLINT,
  HotKey TEXT,
  GUIDString TEXT,
  Texture BLOB,
  VaranoxFontFile VARCHAR(255)
);

-- BitmapFontTable: one row per character image of an RGB bitmap font.
CREATE TABLE BitmapFontTable (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FontRecordID INTEGER,
  PathAndFile VARCHAR(255),
  CharCode INTEGER
);

-- GeneralInfo: the first row's version says the database is a browser database.
CREATE TABLE GeneralInfo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DatabaseVersion VARCHAR(255)
);
INSERT INTO GeneralInfo (DatabaseVersion) VALUES ('1.0');

-- DirectoryMap: the folder tree of assets, seeded with Root and Trash.
CREATE TABLE DirectoryMap (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Name VARCHAR(64),
  Parent INTEGER,
  Class VARCHAR(128)
);
INSERT INTO DirectoryMap (Name, Parent) VALUES ('Root', 0);
INSERT INTO DirectoryMap (Name, Parent) VALUES ('Trash', 1);

-- FontStyleProperties and VaranoxFonts keep the shape of older databases;
-- nothing reads them.
CREATE TABLE FontStyleProperties (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  "Large Thumbnail Width" INTEGER,
  "Large Thumbnail Height" INTEGER,
  "Small Thumbnail Width" INTEGER,
  "Small Thumbnail Height" INTEGER
);
CREATE TABLE VaranoxFonts (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Header BLOB,
  CharacterDirectory BLOB,
  EncodedData BLOB,
  KerningTable BLOB,
  SpecialCharacterData BLOB,
  ConversionTable BLOB,
  CompositeCharsTable BLOB,
  DataArea BLOB,
  FontFileHeader BLOB,
  SampleStatus INTEGER,
  LargeSampleRect BLOB,
  LargeSampleBitmap BLOB,
  SmallSampleRect BLOB,
  SmallSampleBitmap BLOB,
  EncodedDataLength INTEGER,
  EncodedDataUsed INTEGER,
  LOGFONT BLOB,
  FontEffects BLOB,
  FontFileName VARCHAR(255),
  FontNumber INTEGER
);
