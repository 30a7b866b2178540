<?xml version="1.0" encoding="UTF-8"?>
<!-- The two logo screens shown at start-up, the publisher's ("quorin_logo")
     first, then the developer's ("vosteks_logo"). Each fades in ("appear"),
     holds once ("working", not looping, so the screen closes by itself) and
     fades out ("disappear"); a click after a short delay skips it. The
     picture is 512 x 256 in the middle of the 1024 x 768 screen. -->
<resources>
	<resource name="quorin_logo" type="scene_resource">
		<geometry name="logo" model="quorin_logo" motion="form_fade" local="1 0 0 0 1 0 0 0 1 256 256 0">
			<add_motion name="appear" first="0" last="1" length="0.75"/>
			<add_motion name="working" first="1" last="2" length="1.5"/>
			<add_motion name="disappear" first="2" last="3" length="0.75"/>
		</geometry>
	</resource>

	<resource name="vosteks_logo" type="scene_resource">
		<geometry name="logo" model="vosteks_logo" motion="form_fade" local="1 0 0 0 1 0 0 0 1 256 256 0">
			<add_motion name="appear" first="0" last="1" length="0.75"/>
			<add_motion name="working" first="1" last="2" length="1.5"/>
			<add_motion name="disappear" first="2" last="3" length="0.75"/>
		</geometry>
	</resource>
</resources>
